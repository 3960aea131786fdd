/*
 * Checks country and currency codes against space-separated code lists, maps a country to its
 * usual currency, and maps free-text units to unit codes. It also converts VAT categories to and
 * from their one- or two-letter codes. Each list is searched as plain text with a space on each
 * side of the code, so a list must begin and end with a space. The category helpers agree with one
 * another: categoryFromCode accepts exactly the codes that categoryCode produces.
 */
#include "einvoice/Codes.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace einvoice {

namespace {

// The lists the norm's own checks use.
const char kCountries[] =
    " 1A AD AE AF AG AI AL AM AN AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BL BJ BM BN BO BQ BR BS BT BV BW "
    "BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM DO DZ EC EE EG EH ER ES ET FI FJ FK FM "
    "FO FR GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GS GT GU GW GY HK HM HN HR HT HU ID IE IL IM IN IO IQ IR IS IT JE "
    "JM JO JP KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK ML MM MN MO MP "
    "MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM PN PR PS PT PW PY QA "
    "RE RO RS RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR ST SV SX SY SZ TC TD TF TG TH TJ TK TL TM TN TO TR TT "
    "TV TW TZ UA UG UM US UY UZ VA VC VE VG VI VN VU WF WS XI YE YT ZA ZM ZW ";
// Same layout as the country list: three-letter codes, each followed by a space, with a leading
// space before the first.
const char kCurrencies[] =
    " AED AFN ALL AMD AOA ARS AUD AWG AZN BAM BBD BDT BHD BIF BMD BND BOB BOV BRL BSD BTN BWP BYN BZD CAD CDF CHE CHF "
    "CHW CLF CLP CNH CNY COP COU CRC CUP CVE CZK DJF DKK DOP DZD EGP ERN ETB EUR FJD FKP GBP GEL GHS GIP GMD GNF GTQ "
    "GYD HKD HNL HTG HUF IDR ILS INR IQD IRR ISK JMD JOD JPY KES KGS KHR KMF KPW KRW KWD KYD KZT LAK LBP LKR LRD LSL "
    "LYD MAD MDL MGA MKD MMK MNT MOP MRU MUR MVR MWK MXN MXV MYR MZN NAD NGN NIO NOK NPR NZD OMR PAB PEN PGK PHP PKR "
    "PLN PYG QAR RON RSD RUB RWF SAR SBD SCR SDG SEK SGD SHP SLE SOS SRD SSP STD SVC SYP SZL THB TJS TMT TND TOP TRY "
    "TTD TWD TZS UAH UGX USD USN UYI UYU UYW UZS VES VED VND VUV WST XAF XAG XAU XBA XBB XBC XBD XCD XCG XDR XOF XPD "
    "XPF XPT XSU XTS XUA XXX YER ZAR ZMW ZWG ";

// Wrapping the code in spaces makes the search match whole entries only: "SE" matches " SE ", but
// "E" cannot match inside " SE ". Empty codes and codes holding a space are refused, so they can
// neither match the separators nor span two entries. The search is case-sensitive, so "se" is not
// found.
bool inList(const char* list, const QString& code)
{
    if (code.isEmpty() || code.contains(QLatin1Char(' ')))
        return false;
    return QString::fromLatin1(list).contains(QLatin1Char(' ') + code + QLatin1Char(' '));
}

}  // namespace

// Exact, case-sensitive two-letter match, so lower-case "se" is rejected.
bool isCountryCode(const QString& code) { return code.size() == 2 && inList(kCountries, code); }

// The same check for three-letter currency codes: "EUR" passes, "eur" does not.
bool isCurrencyCode(const QString& code) { return code.size() == 3 && inList(kCurrencies, code); }

// Returns EUR for countries in the euro set, otherwise the country's own currency from the table.
// Any country in neither gives an empty string. The input is trimmed and upper-cased first, so "
// se" gives SEK.
QString defaultCurrency(const QString& countryCode)
{
    static const QSet<QString> euro = {"AT", "BE", "CY", "DE", "EE", "ES", "FI", "FR", "GR", "HR", "IE", "IT", "LT",
                                       "LU", "LV", "MT", "NL", "PT", "SI", "SK", "MC", "SM", "VA", "AD", "ME", "XK"};
    static const QHash<QString, QString> own = {
        {"SE", "SEK"}, {"DK", "DKK"}, {"NO", "NOK"}, {"IS", "ISK"}, {"PL", "PLN"}, {"CZ", "CZK"}, {"HU", "HUF"},
        {"RO", "RON"}, {"BG", "BGN"}, {"CH", "CHF"}, {"LI", "CHF"}, {"GB", "GBP"}, {"US", "USD"}, {"CA", "CAD"},
        {"AU", "AUD"}, {"NZ", "NZD"}, {"ZA", "ZAR"}, {"JP", "JPY"}, {"CN", "CNY"}, {"IN", "INR"}, {"TR", "TRY"},
        {"UA", "UAH"}, {"RS", "RSD"}, {"BA", "BAM"}, {"MK", "MKD"}, {"AL", "ALL"}, {"IL", "ILS"}, {"BR", "BRL"},
        {"MX", "MXN"}, {"SG", "SGD"}, {"HK", "HKD"}, {"KR", "KRW"}, {"AE", "AED"}, {"SA", "SAR"}, {"EG", "EGP"},
        {"MA", "MAD"}, {"TN", "TND"}, {"GE", "GEL"}, {"AM", "AMD"}, {"MD", "MDL"}};
    const QString code = countryCode.trimmed().toUpper();
    if (euro.contains(code))
        return QStringLiteral("EUR");
    return own.value(code);
}

QString unitCode(const QString& unit)
{
    // Keys are lower case because the lookup lowercases the unit; several spellings map to one
    // code.
    static const QHash<QString, QString> codes = {// pieces
                                                  {"pcs", "H87"},
                                                  {"pc", "H87"},
                                                  {"piece", "H87"},
                                                  {"pieces", "H87"},
                                                  {"st", "H87"},
                                                  {"stk", "H87"},
                                                  {"stck", "H87"},
                                                  {"ea", "H87"},
                                                  {"each", "H87"},
                                                  {"kpl", "H87"},
                                                  {"szt", "H87"},
                                                  {"ks", "H87"},
                                                  // time
                                                  {"h", "HUR"},
                                                  {"hr", "HUR"},
                                                  {"hrs", "HUR"},
                                                  {"hour", "HUR"},
                                                  {"hours", "HUR"},
                                                  {"tim", "HUR"},
                                                  {"t.", "HUR"},
                                                  {"std", "HUR"},
                                                  {"min", "MIN"},
                                                  {"d", "DAY"},
                                                  {"day", "DAY"},
                                                  {"days", "DAY"},
                                                  {"dag", "DAY"},
                                                  {"dagar", "DAY"},
                                                  {"wk", "WEE"},
                                                  {"week", "WEE"},
                                                  {"month", "MON"},
                                                  {"mon", "MON"},
                                                  {"mån", "MON"},
                                                  {"year", "ANN"},
                                                  {"yr", "ANN"},
                                                  {"år", "ANN"},
                                                  // weight, length, area, volume
                                                  {"kg", "KGM"},
                                                  {"g", "GRM"},
                                                  {"t", "TNE"},
                                                  {"ton", "TNE"},
                                                  {"m", "MTR"},
                                                  {"cm", "CMT"},
                                                  {"mm", "MMT"},
                                                  {"km", "KMT"},
                                                  {"m2", "MTK"},
                                                  {"m²", "MTK"},
                                                  {"kvm", "MTK"},
                                                  {"m3", "MTQ"},
                                                  {"m³", "MTQ"},
                                                  {"l", "LTR"},
                                                  {"ltr", "LTR"},
                                                  {"liter", "LTR"},
                                                  {"litre", "LTR"},
                                                  {"kwh", "KWH"},
                                                  // lots
                                                  {"set", "SET"},
                                                  {"pair", "PR"},
                                                  {"par", "PR"},
                                                  {"pkt", "XPK"},
                                                  {"pack", "XPK"},
                                                  {"box", "XBX"},
                                                  {"%", "P1"}};
    // The codes accepted as given: those the table maps to, the fallback C62, and LS.
    static const QSet<QString> known = {"C62", "H87", "HUR", "MIN", "DAY", "WEE", "MON", "ANN", "KGM",
                                        "GRM", "TNE", "MTR", "CMT", "MMT", "KMT", "MTK", "MTQ", "LTR",
                                        "KWH", "SET", "PR",  "XPK", "XBX", "P1",  "LS"};
    // A recognised code is returned as given, matched case-sensitively after trimming. Anything
    // else is lowercased and looked up, and unmatched or empty units become C62. For example, "
    // KGM " gives KGM, "Kg" gives KGM via "kg", and "bag" gives C62.
    const QString u = unit.trimmed();
    if (known.contains(u))
        return u;
    return codes.value(u.toLower(), QStringLiteral("C62"));
}

// Each enumerator has its own code; the final return covers values outside the enumeration, which
// map to S.
QString categoryCode(VatCategory category)
{
    switch (category) {
    case VatCategory::Standard:
        return QStringLiteral("S");
    case VatCategory::ZeroRated:
        return QStringLiteral("Z");
    case VatCategory::Exempt:
        return QStringLiteral("E");
    case VatCategory::ReverseCharge:
        return QStringLiteral("AE");
    case VatCategory::OutsideScope:
        return QStringLiteral("O");
    }
    return QStringLiteral("S");
}

// Tries the five categories in turn against the trimmed code, ignoring case: " ae " gives
// ReverseCharge, and an unknown code gives nullopt.
std::optional<VatCategory> categoryFromCode(const QString& code)
{
    for (VatCategory c : {VatCategory::Standard, VatCategory::ZeroRated, VatCategory::Exempt,
                          VatCategory::ReverseCharge, VatCategory::OutsideScope})
        if (categoryCode(c).compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

// Only a positive percent counts as standard-rated; zero, negative and NaN percents all give
// ZeroRated.
VatCategory defaultCategory(double percent) { return percent > 0 ? VatCategory::Standard : VatCategory::ZeroRated; }

// The standard and zero-rated categories get an empty reason.
QString defaultExemptionReason(VatCategory category)
{
    switch (category) {
    case VatCategory::Exempt:
        return QStringLiteral("Exempt from VAT");
    case VatCategory::ReverseCharge:
        return QStringLiteral("Reverse charge");
    case VatCategory::OutsideScope:
        return QStringLiteral("Not subject to VAT");
    default:
        return QString();
    }
}

// True for exactly the three categories for which defaultExemptionReason returns a text.
bool needsExemptionReason(VatCategory category)
{
    return category == VatCategory::Exempt || category == VatCategory::ReverseCharge
        || category == VatCategory::OutsideScope;
}

}  // namespace einvoice
