// The floor of a first frame's time: a static program that does nothing but write the bytes it
// is given (its first argument) to the terminal at once and wait to be ended. What a program
// takes beyond this is its own cost.
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const size_t size = std::strlen(argv[1]);
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(STDOUT_FILENO, argv[1] + done, size - done);
        if (n <= 0) return 1;
        done += static_cast<size_t>(n);
    }
    for (;;) pause();
}
