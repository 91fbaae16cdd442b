/* The start-up yardstick: a C program that opens three files and closes them,
 * as a one-line conversion must at the least. Usage: open_close A B C. */
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv) {
  if (argc != 4)
    return 2;
  int files[3];
  for (int index = 0; index < 3; ++index)
    files[index] = open(argv[index + 1], O_RDWR | O_CREAT, 0644);
  for (int index = 0; index < 3; ++index)
    if (files[index] >= 0)
      close(files[index]);
  return 0;
}
