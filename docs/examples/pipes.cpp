// Pipes: a request and its reply between two threads, the end of input,
// BrokenPipe once the reader is gone, and the Debug forms of the ends.
#include <vesk/vesk.h>

#include <thread>
#include <utility>

using namespace vx;

namespace {

void put(const String& text) { (void)write_fd(1, text); }

// Everything up to the end of input, as text.
String read_all(const io::PipeReader& reader) {
  Vec<u8> bytes;
  if (reader.read_to_end(bytes).is_err()) return String::from("(read failed)");
  return String::from_utf8_lossy_owned(std::move(bytes));
}

}  // namespace

int main(int argc, char** argv) {
  return start(
      [] {
        io::Pipe requests = io::pipe().unwrap();
        io::Pipe replies = io::pipe().unwrap();
        put(format<"{:?}\n{:?}\n">(requests.reader, requests.writer));

        std::thread worker([&] {
          // Reads until the main thread closes its end, then answers in one
          // vectored write and closes its own.
          String request = read_all(requests.reader);
          io::IoSlice parts[] = {io::IoSlice(Str("pong to ")), io::IoSlice(request.as_str())};
          (void)replies.writer.write_vectored(parts, 2);
          io::PipeWriter done = std::move(replies.writer);
        });
        // A descriptor takes formatted text through FdWriter.
        FdWriter out(requests.writer.as_fd());
        (void)format_to<"ping {}">(out, 1);
        { io::PipeWriter done = std::move(requests.writer); }
        put(format<"reply: {}\n">(read_all(replies.reader)));
        worker.join();

        // Nobody reads any more: start-up ignores SIGPIPE, so the write
        // gives an error instead of ending the process.
        auto [reader, writer] = io::pipe().unwrap();
        { io::PipeReader gone = std::move(reader); }
        io::Result<usize> lost = writer.write(reinterpret_cast<const u8*>("lost"), 4);
        if (lost.is_err()) put(format<"{:?}: {}\n">(lost.error().kind(), lost.error()));

        // A duplicate is a new descriptor (close-on-exec, 3 or above); an end
        // gives its descriptor up as an OwnedFd, which closes it in turn.
        io::PipeWriter second = writer.try_clone().unwrap();
        put(format<"{:?} and {:?}\n">(writer.as_fd(), second.as_fd()));
        io::OwnedFd owned = std::move(second).into_owned_fd();
        put(format<"{:?}\n">(owned));
        return 0;
      },
      argc, argv);
}
