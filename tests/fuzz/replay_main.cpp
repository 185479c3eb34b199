// Replays a fuzz target's corpus as an ordinary program: every file of the
// directories given, each passed in a heap buffer of exactly its size (slack
// or a trailing NUL would hide over-reads from the sanitizers).
#include <dirent.h>
#include <stdio.h>
#include <string.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  int files = 0;
  for (int i = 1; i < argc; ++i) {
    DIR* dir = opendir(argv[i]);
    if (dir == nullptr) {
      fprintf(stderr, "cannot open corpus directory %s\n", argv[i]);
      return 2;
    }
    while (dirent* e = readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      std::string path = std::string(argv[i]) + "/" + e->d_name;
      std::ifstream in(path, std::ios::binary);
      std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      uint8_t* exact = new uint8_t[bytes.size()];
      if (!bytes.empty()) memcpy(exact, bytes.data(), bytes.size());
      LLVMFuzzerTestOneInput(exact, bytes.size());
      delete[] exact;
      ++files;
    }
    closedir(dir);
  }
  printf("replayed %d inputs\n", files);
  return files > 0 ? 0 : 1;
}
