// Opens a region in which the words unix, linux and i386 are not macros:
// under GNU extensions (-std=gnu++20, CMake's default) the compiler defines
// them, and the library's namespaces use them (vesk::std::sys::pal::unix).
// A public header includes this before the library's headers and
// vesk/detail/macros_on.h after them, which gives the user's definitions
// back. No include guard: regions nest, each include is one push.
#pragma push_macro("unix")
#pragma push_macro("linux")
#pragma push_macro("i386")
#undef unix
#undef linux
#undef i386
