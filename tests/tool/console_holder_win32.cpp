// Keeps the console it was given (started without a window, it gets a
// headless one) alive for the console tests, which attach to it and share it
// with the program under test. Ends by itself after a minute in case the test
// that started it could not end it.
#include <windows.h>

int main() {
    Sleep(60000);
    return 0;
}
