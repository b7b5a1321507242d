/*
 * Hands the arguments to runMain and exits with the code it returns.
 */
#include "cli/MainDriver.h"

int main(int argc, char** argv)
{
    return QVORDIAGCLI_PRIVATE::runMain(argc, argv);
}
