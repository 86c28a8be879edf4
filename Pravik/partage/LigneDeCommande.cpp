/*
 * Reads the arguments from left to right until one decides: help or version prints and gives 0,
 * while "--" or the end of the list gives nothing.
 */
#include "Pravik/partage/LigneDeCommande.h"

#include <cstdio>
#include <cstring>

namespace pravik::ligneDeCommande {

std::optional<int> repondre(int argc, char** argv, const Programme& programme)
{
    // Other arguments are passed over: "a.png --version" still prints the version, but "--
    // --version" starts the program.
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0)
            break;  // what follows is files, whatever their names
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            // An empty usage drops its leading space too; it must not be null, since its first
            // character is read.
            std::printf("Utilisation\u00a0: %s%s%s\n%s\n\nOptions\u00a0:\n"
                        "  -h, --help     affiche cette aide et quitte\n"
                        "  -v, --version  affiche la version et quitte\n",
                        programme.nom, *programme.usage ? " " : "", programme.usage, programme.texte);
            return 0;
        }
        if (std::strcmp(argument, "--version") == 0 || std::strcmp(argument, "-v") == 0) {
            std::printf("%s %s\n", programme.titre, programme.version);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace pravik::ligneDeCommande
