// Marks the public interface of the shared object. Everything else is hidden
// (-fvisibility=hidden), so internal calls skip the PLT.
#pragma once

#define VESK_EXPORT __attribute__((visibility("default")))
