// cobaltrix-cli: the headless front end.
#include <cstdio>

#include "app/ProcessState.h"

int main(int argc, char** argv) {
    std::printf("%s\n", versionText.c_str());
    return 0;
}
