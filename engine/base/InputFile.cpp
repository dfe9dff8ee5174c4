/*
 * Loads text and JSON with a limit at each stage. read checks the type and size of the opened
 * file, then watches the cap again while reading; parseJson scans the nesting before it builds the
 * tree. The output is written only on success, and read and parseJson otherwise return false with
 * a message in *error, which must not be null. lineAndColumn supplies the place named in the JSON
 * messages.
 */
#include "engine/base/InputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvaro {

using Json = nlohmann::json;

namespace {

// The parser's own tree builder, which also notes where the parser gave up.
class CheckedSax {
 public:
  explicit CheckedSax(Json& root) : dom_(root, false) {}
  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool key(Json::string_t& v) { return dom_.key(v); }
  bool start_object(std::size_t n) { return dom_.start_object(n); }
  bool end_object() { return dom_.end_object(); }
  bool start_array(std::size_t n) { return dom_.start_array(n); }
  bool end_array() { return dom_.end_array(); }
  // Notes where and why the parse failed, then passes the error to the tree builder, which was
  // made with exceptions off and so returns false to end the parse.
  template <class Exception>
  bool parse_error(std::size_t byte, const std::string&, const Exception& e) {
    errorByte = byte;
    overflow = e.id == 406;  // a number no double holds
    return dom_.parse_error(byte, "", e);
  }
  std::size_t errorByte = 0;
  bool overflow = false;

 private:
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
};

// The byte where arrays and objects first nest deeper than maxDepth, or npos.
size_t tooDeepAt(const std::string& text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so a backslash before a quote does not end the string and
      // brackets after it stay uncounted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With maxDepth 2, "[[[" stops at index 2, the third bracket.
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      // Surplus or mismatched closers pass here; the parser rejects such text afterwards.
      --depth;
    }
  }
  return std::string::npos;
}

}  // namespace

bool InputFile::read(const std::string& path, std::string* text, std::string* error, size_t maxBytes) {
  // Non-blocking open: a FIFO would otherwise wait for a writer that never comes.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return *error = path + ": cannot be read (" + std::strerror(errno) + ")", false;
  struct stat st {};
  // fstat asks about the open descriptor, so the check covers the very file that is read, even if
  // the path is changed meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return *error = path + ": not a regular file", false;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return *error = path + ": larger than " + std::to_string(maxBytes) + " bytes", false;
  }
  std::string out;
  out.resize(static_cast<size_t>(st.st_size));
  size_t have = 0;
  while (true) {
    // A full buffer may mean the end of the file or a file longer than fstat said. Room is added
    // so that a read can return 0 and prove the end. The buffer stops at maxBytes + 1, where the
    // one extra byte is enough to show that the cap was passed.
    if (have == out.size()) {
      if (out.size() > maxBytes) break;  // grew while being read
      out.resize(std::min(maxBytes + 1, out.size() + 4096));
    }
    ssize_t n = ::read(fd, out.data() + have, out.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, because close may change errno.
      int e = errno;
      ::close(fd);
      return *error = path + ": cannot be read (" + std::strerror(e) + ")", false;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  ::close(fd);
  if (have > maxBytes) return *error = path + ": larger than " + std::to_string(maxBytes) + " bytes", false;
  out.resize(have);
  *text = std::move(out);
  return true;
}

bool InputFile::parseJson(const std::string& text, const std::string& file, nlohmann::json* out, std::string* error,
                          int maxDepth) {
  // Nesting is checked before the tree is built: copying, printing and comparing a
  // tree recurse once per level.
  if (size_t at = tooDeepAt(text, maxDepth); at != std::string::npos)
    return *error = file + ": nested deeper than " + std::to_string(maxDepth) + " levels at " + lineAndColumn(text, at),
           false;
  Json root;
  CheckedSax sax(root);
  if (!Json::sax_parse(text, &sax)) {
    // The parser counts bytes from 1 and lineAndColumn from 0; the test keeps a 0 from wrapping
    // round.
    size_t at = sax.errorByte ? sax.errorByte - 1 : 0;
    *error = file + (sax.overflow ? ": number out of range at " : ": not valid JSON at ") + lineAndColumn(text, at);
    return false;
  }
  *out = std::move(root);
  return true;
}

std::string InputFile::lineAndColumn(std::string_view text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') ++line, col = 1;
    else ++col;
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

std::string InputFile::quoted(std::string_view value, size_t maxChars) {
  std::string out = "\"";
  size_t shown = 0;
  for (unsigned char c : value) {
    // The limit counts input bytes, not output characters, so a newline written as \x0a uses up
    // one, not four.
    if (shown == maxChars) break;
    ++shown;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  if (shown < value.size()) out += "... (" + std::to_string(value.size()) + " bytes)";
  return out;
}

bool readInt(const nlohmann::json& j, long long lo, long long hi, int* out) {
  if (!j.is_number_integer()) return false;
  if (j.is_number_unsigned() ? j.get<unsigned long long>() > static_cast<unsigned long long>(hi)
                             : j.get<long long>() < lo || j.get<long long>() > hi)
    return false;
  *out = static_cast<int>(j.get<long long>());
  return true;
}

}  // namespace halvaro
