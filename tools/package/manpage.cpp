// Writes the manual page vella.6 from the options and keys table that
// --help prints. Usage: vella_manpage OUTPUT VERSION

#include "core/HelpText.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: vella_manpage OUTPUT VERSION\n";
        return 2;
    }
    std::ofstream page(argv[1], std::ios::binary | std::ios::trunc);
    page << democore::manualPage(argv[2]);
    page.close();
    if (!page) {
        std::cerr << "vella_manpage: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
