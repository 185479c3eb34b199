// Defines one zero-initialised global integer with external linkage, nothing more.
int vesk_placeholder;
