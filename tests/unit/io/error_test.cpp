// io::Error's constructors and queries: what each representation keeps, which
// ones have an error number, Interrupted in any form, moves, and what source
// and cause give for an object that wraps another error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "alloc/src/string/string.h"
#include "core/src/num/error.h"
#include "error_types.h"
#include "std/src/io/error/predefined.h"
#include "std/src/io/result.h"
#include "support/text.h"

namespace vesk_test {
namespace {

using vesk::core::io::error::ErrorKind;
using vesk::std::io::error::Error;
using vesk::std::io::error::StaticMessage;
using vesk::std::io::error::repr_unpacked::Tag;

// Records of the tests' own, one of them with the kind Interrupted. At namespace scope they live
// as long as the program and so outlast the errors made from them.
constexpr StaticMessage kInterruptedRecord{ErrorKind::Interrupted, "stopped by a signal"};
constexpr StaticMessage kNotFoundRecord{ErrorKind::NotFound, "no such entry"};

// The number is kept as given and the kind is worked out from it. The sign counts: 2 is NotFound
// but -2 is Uncategorized, and os_code still returns -2.
TEST(IoError, OsErrorsKeepTheirNumberAndClassifyIt) {
  const struct {
    int code;
    ErrorKind kind;
  } cases[] = {
      {0, ErrorKind::Uncategorized},    {2, ErrorKind::NotFound},          {95, ErrorKind::Unsupported},
      {38, ErrorKind::Unsupported},     {13, ErrorKind::PermissionDenied}, {1, ErrorKind::PermissionDenied},
      {9999, ErrorKind::Uncategorized}, {-5, ErrorKind::Uncategorized},    {-2, ErrorKind::Uncategorized},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Error e = Error::from_os_code(c.code);
    EXPECT_EQ(e.repr().tag, Tag::Os);
    // ASSERT ends the test here if there is no number, so value() on the next line is not called
    // on an empty Option.
    ASSERT_TRUE(e.os_code().is_some());
    EXPECT_EQ(e.os_code().value(), c.code);
    EXPECT_EQ(e.kind(), c.kind);
  }
}

// Three errors of the same kind in three forms. The kind alone does not imply a number:
// from_os_code(2) is NotFound as well and has one, while these have none.
TEST(IoError, OnlyOsErrorsHaveAnErrorNumber) {
  Error kind(ErrorKind::NotFound);
  Error record(kNotFoundRecord);
  Error custom = Error::new_(ErrorKind::NotFound, "gone");
  EXPECT_EQ(kind.repr().tag, Tag::Kind);
  EXPECT_EQ(record.repr().tag, Tag::StaticMessage);
  EXPECT_EQ(custom.repr().tag, Tag::Custom);
  for (const Error* e : {&kind, &record, &custom}) {
    EXPECT_TRUE(e->os_code().is_none());
    EXPECT_EQ(e->kind(), ErrorKind::NotFound);
  }
  EXPECT_EQ(Error(vesk::std::io::error::FILE_NAME_NUL).kind(), ErrorKind::InvalidInput);
}

TEST(IoError, FromCurrentErrnoTakesTheFailedCallsNumber) {
  // Closing -1 fails with EBADF and touches no open descriptor. The error has to be taken right
  // after the failed call, as a later library call may change errno.
  ASSERT_EQ(::close(-1), -1);
  Error e = Error::from_current_errno();
  ASSERT_TRUE(e.os_code().is_some());
  EXPECT_EQ(e.os_code().value(), 9);  // EBADF
  // 9 is a valid Linux error number, but no kind stands for it.
  EXPECT_EQ(e.kind(), ErrorKind::Uncategorized);
  // A second failing call, so errno is set anew. With an invalid source descriptor dup2 fails even
  // though both arguments are equal.
  ASSERT_EQ(::dup2(-1, -1), -1);
  EXPECT_EQ(Error::from_current_errno().os_code().value(), 9);
}

// The answer depends on the kind and not on the form: number 4, the bare kind, a record and a
// custom error of that kind all count as interrupted.
TEST(IoError, InterruptedInEveryRepresentation) {
  const struct {
    const char* what;
    Error error;
    bool interrupted;
  } cases[] = {
      {"Os(4)", Error::from_os_code(4), true},
      {"Os(2)", Error::from_os_code(2), false},
      {"Os(0)", Error::from_os_code(0), false},
      {"Kind(Interrupted)", Error(ErrorKind::Interrupted), true},
      {"Kind(Other)", Error(ErrorKind::Other), false},
      {"StaticMessage", Error(kInterruptedRecord), true},
      {"Custom(Interrupted)", Error::new_(ErrorKind::Interrupted, "again"), true},
      {"Custom(WouldBlock)", Error::new_(ErrorKind::WouldBlock, "later"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.is_interrupted(), c.interrupted) << c.what;
    // Holds is_interrupted to the plain comparison of kinds, in the rows that expect false too.
    EXPECT_EQ(c.error.kind() == ErrorKind::Interrupted, c.interrupted) << c.what;
  }
}

// The counter shows when the object is destroyed. It has to stay at 0 while the object is handed
// from one error to another and rise by one when its last owner lets go.
TEST(IoError, MovesKeepOneOwner) {
  int drops = 0;
  Error a = Error::new_(ErrorKind::Other, Counted(&drops));
  Error b(static_cast<Error&&>(a));
  // Reading a after the move is intended. It is left as a plain Uncategorized kind, which no
  // longer refers to the object, so destroying both a and b releases it once.
  EXPECT_EQ(a.repr().tag, Tag::Kind);
  EXPECT_EQ(a.kind(), ErrorKind::Uncategorized);
  EXPECT_EQ(b.repr().tag, Tag::Custom);
  EXPECT_EQ(drops, 0);
  b = Error::from_os_code(4);  // releases the object
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(b.os_code().value(), 4);
  // b holds a number at this point, so taking a new object releases nothing and the count stays at
  // 1.
  b = Error::new_(ErrorKind::Other, Counted(&drops));
  // An assignment that let go of the old content before taking the new would destroy the object
  // here and bring the count to 2.
  b = static_cast<Error&&>(b);  // self-move keeps it
  EXPECT_EQ(drops, 1);
  {
    // The error now passes from b to r and on to moved, and the count must not change on the way.
    vesk::std::io::Result<int> r = vesk::Err(static_cast<Error&&>(b));
    vesk::std::io::Result<int> moved(static_cast<vesk::std::io::Result<int>&&>(r));
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(formatted<"{}">(moved.error()), "counted");
  }
  // At the end of the block both results are destroyed, but just one of them still owned the
  // object, so the count goes from 1 to 2. A 3 would mean a double release.
  EXPECT_EQ(drops, 2);
}

TEST(IoError, SourceAndCauseAreTheObjectsOwn) {
  // The errors are bound by reference, so they are not copied, and the list keeps them alive until
  // the loop ends. None of these forms wraps another error, so both queries come back empty.
  for (const Error& e : {Error::from_os_code(2), Error(ErrorKind::NotFound), Error(kNotFoundRecord),
                         Error::new_(ErrorKind::Other, "x"), Error::new_(ErrorKind::Other, Leaf{1})}) {
    EXPECT_TRUE(e.source().is_none());
    EXPECT_TRUE(e.cause().is_none());
  }

  // The object's source, not the object itself.
  Error wrapped = Error::new_(ErrorKind::Other, Wrapper{Error(kNotFoundRecord)});
  ASSERT_TRUE(wrapped.source().is_some());
  vesk::core::error::DynError source = wrapped.source().value();
  EXPECT_EQ(formatted<"{}">(source), "no such entry");
  EXPECT_EQ(formatted<"{:?}">(source), "Error { kind: NotFound, message: \"no such entry\" }");
  // The chain ends here, since the inner error is a record and has no source of its own.
  EXPECT_TRUE(source.source().is_none());
  ASSERT_TRUE(wrapped.cause().is_some());  // cause defaults to source
  // Equal data pointers show that both calls hand out the same object, not two with the same text.
  EXPECT_EQ(wrapped.cause().value().data, source.data);

  // Source and cause are given different leaves, so a cause that fell back to the source would
  // show "leaf 1" twice.
  Error described = Error::new_(ErrorKind::Other, Described{Leaf{1}, Leaf{2}});
  EXPECT_EQ(formatted<"{}">(described.source().value()), "leaf 1");
  EXPECT_EQ(formatted<"{}">(described.cause().value()), "leaf 2");
  EXPECT_EQ(to_std(described.description()), "described");
}

TEST(IoError, DescriptionOfEachRepresentation) {
  // The description of an Os error is that of its kind, not the C library's text that Display
  // shows: 2 becomes NotFound and so "entity not found".
  EXPECT_EQ(to_std(Error::from_os_code(2).description()), "entity not found");
  EXPECT_EQ(to_std(Error(ErrorKind::WriteZero).description()), "write zero");
  EXPECT_EQ(to_std(Error(kNotFoundRecord).description()), "no such entry");
  EXPECT_EQ(to_std(Error::new_(ErrorKind::Other, "a text").description()), "a text");
  EXPECT_EQ(to_std(Error::new_(ErrorKind::Other, vesk::core::num::error::TryFromIntError{}).description()),
            "out of range integral type conversion attempted");
  // Leaf does have a Display text, yet its description is empty, so description does not fall back
  // on Display.
  EXPECT_EQ(to_std(Error::new_(ErrorKind::Other, Leaf{3}).description()), "");
}

TEST(IoError, TextAndConversionErrorsAreCustom) {
  std::string text = "must specify at least one of read, write, or append access";
  Error from_str = Error::new_(ErrorKind::InvalidInput, vesk::Str(text));
  // Same length as before, so the old characters are overwritten in place. An error that merely
  // pointed at them would print a row of '#'.
  text.assign(text.size(), '#');  // copied, not borrowed
  Error from_string = Error::new_(ErrorKind::NotFound, vesk::alloc::string::String::from("taken over"));
  Error conversion = Error::new_(ErrorKind::InvalidInput, vesk::core::num::error::TryFromIntError{});
  // An empty text still makes a custom error: Display prints nothing, while Debug shows the kind
  // and a pair of quotes.
  Error empty = Error::new_(ErrorKind::Other, "");
  EXPECT_EQ(formatted<"{}">(from_str), "must specify at least one of read, write, or append access");
  EXPECT_EQ(
      formatted<"{:?}">(from_str),
      "Custom { kind: InvalidInput, error: \"must specify at least one of read, write, or append access\" }");
  EXPECT_EQ(formatted<"{} / {:?}">(from_string, from_string),
            "taken over / Custom { kind: NotFound, error: \"taken over\" }");
  EXPECT_EQ(formatted<"{}">(conversion), "out of range integral type conversion attempted");
  EXPECT_EQ(formatted<"{:?}">(conversion), "Custom { kind: InvalidInput, error: TryFromIntError(()) }");
  EXPECT_EQ(formatted<"[{}] {:?}">(empty, empty), "[] Custom { kind: Other, error: \"\" }");
}

TEST(IoError, ErrorTablesDescribeTheObject) {
  using vesk::core::error::error_vtable;
  EXPECT_EQ(error_vtable<Leaf>.header.size, 4u);
  EXPECT_EQ(error_vtable<Leaf>.header.align, 4u);
  // Null stands for a type that needs no destruction, so code that destroys an object through its
  // table has to test the pointer before calling it. Counted has a destructor that matters and
  // gets an entry.
  EXPECT_EQ(error_vtable<Leaf>.header.drop_in_place, nullptr);
  EXPECT_NE(error_vtable<Counted>.header.drop_in_place, nullptr);
  // A C++ object takes up at least one byte, even when it has no data to hold.
  EXPECT_EQ(error_vtable<vesk::core::num::error::TryFromIntError>.header.size, 1u);
  // The four representations share 8 bytes, the size of one pointer on a 64-bit platform. Adding a
  // field to the error would show up here.
  EXPECT_EQ(error_vtable<Error>.header.size, 8u);
  // An io::Error is itself an error object.
  Error inner = Error::from_os_code(2);
  // Through the table, the text and the description must be the ones the error gives when asked
  // directly.
  vesk::core::error::DynError d = vesk::core::error::as_dyn_error(inner);
  EXPECT_EQ(formatted<"{}">(d), formatted<"{}">(inner));
  EXPECT_EQ(to_std(d.description()), "entity not found");
}

TEST(IoError, DestructorThatPanicsStillFreesTheObjectAndRecord) {
  GTEST_SKIP() << "pending: panics cannot unwind yet, so a panicking destructor aborts the process";
}

}  // namespace
}  // namespace vesk_test
