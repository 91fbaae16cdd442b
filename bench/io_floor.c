/* The I/O floor of a conversion: the platform calls that any conversion of a
 * GSI file of N lines must make under the block rule, and nothing else.
 * It reads the GSI file, writes N * 44 bytes to "scratch" while doing so,
 * reads those back and writes N * 60 bytes of report, every call moving at
 * most 1024 bytes at an explicit offset. N is the file's size over the
 * length of its first line, line end included: the generated files, GSI-8
 * (114 bytes a line) or GSI-16 (171), have lines of one length. No other
 * byte is looked at: the written bytes are whatever the buffer holds.
 *
 * Usage: io_floor GSI-FILE REPORT-FILE (run in the directory of "scratch"). */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

enum { BLOCK = 1024, SCRATCH_RECORD = 44, REPORT_RECORD = 60 };

static char block[BLOCK];

static int fail(const char *what) {
  perror(what);
  return 1;
}

/* Writes whole blocks while at least one is owed; with finish, the rest too. */
static int writeOwed(int file, off_t *written, off_t owed, int finish) {
  while (owed - *written >= BLOCK || (finish && owed > *written)) {
    size_t count = owed - *written >= BLOCK ? BLOCK : (size_t)(owed - *written);
    if (pwrite(file, block, count, *written) != (ssize_t)count)
      return -1;
    *written += (off_t)count;
  }
  return 0;
}

/* Reads from in block by block; out receives ratio-scaled bytes meanwhile. */
static int copyScaled(int in, int out, off_t inRecord, off_t outRecord) {
  off_t read = 0;
  off_t written = 0;
  for (;;) {
    ssize_t received = pread(in, block, BLOCK, read);
    if (received < 0)
      return -1;
    if (received == 0)
      break;
    read += received;
    if (writeOwed(out, &written, read / inRecord * outRecord, 0) != 0)
      return -1;
  }
  return writeOwed(out, &written, read / inRecord * outRecord, 1);
}

/* The length of the file's first line with its LF, from its first block;
 * 0 when the block holds no LF (an empty file, or a line beyond a block). */
static off_t firstLineLength(int in) {
  ssize_t received = pread(in, block, BLOCK, 0);
  if (received <= 0)
    return 0;
  const char *end = memchr(block, '\n', (size_t)received);
  return end ? (off_t)(end - block) + 1 : 0;
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: io_floor GSI-FILE REPORT-FILE\n");
    return 2;
  }
  int gsi = open(argv[1], O_RDONLY);
  int scratch = open("scratch", O_RDWR | O_CREAT | O_TRUNC, 0644);
  int report = open(argv[2], O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (gsi < 0 || scratch < 0 || report < 0)
    return fail("open");
  off_t gsiRecord = firstLineLength(gsi);
  if (gsiRecord == 0) {
    fprintf(stderr, "io_floor: no line end in the first %d bytes of %s\n", BLOCK, argv[1]);
    return 1;
  }
  memset(block, ' ', sizeof block);
  if (copyScaled(gsi, scratch, gsiRecord, SCRATCH_RECORD) != 0)
    return fail("pass 1");
  if (copyScaled(scratch, report, SCRATCH_RECORD, REPORT_RECORD) != 0)
    return fail("pass 2");
  close(gsi);
  close(scratch);
  close(report);
  return 0;
}
