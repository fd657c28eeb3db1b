/*
 * Passes the command line to run and exits with its result.
 */
#include "app/app.h"

int main(int argc, char** argv) {
    return hr::app::run(argc, argv);
}
