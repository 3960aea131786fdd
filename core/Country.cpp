/*
 * Maps a telephone country number to one of the program's country codes; any number not listed
 * gives Other.
 */
#include "core/Country.h"

namespace core {

QString countryCodeFromTelephone(int countryNumber)
{
    switch (countryNumber) {
    case 1:
        return country::US;
    case 27:
        return country::ZA;
    case 44:
        return country::UK;
    case 61:
        return country::AU;
    case 64:
        return country::NZ;
    default:
        return country::Other;
    }
}

}  // namespace core
