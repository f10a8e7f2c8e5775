/* The game's text is UTF-8 from end to end, and nothing of it goes through iconv; yet SDL links the C
 * library's, whose tables of legacy Asian charsets are some 130 KB of every phone's download. These
 * stand in for it: a conversion asked for fails cleanly (SDL_iconv_string then returns NULL). */
#include <errno.h>
#include <iconv.h>

iconv_t iconv_open(const char* to, const char* from) {
  (void)to;
  (void)from;
  errno = EINVAL;
  return (iconv_t)-1;
}

size_t iconv(iconv_t cd, char** in, size_t* inLeft, char** out, size_t* outLeft) {
  (void)cd;
  (void)in;
  (void)inLeft;
  (void)out;
  (void)outLeft;
  errno = EBADF;
  return (size_t)-1;
}

int iconv_close(iconv_t cd) {
  (void)cd;
  return 0;
}
