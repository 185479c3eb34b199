// Closes the region that vesk/detail/macros_off.h opened. No include guard.
#pragma pop_macro("i386")
#pragma pop_macro("linux")
#pragma pop_macro("unix")
