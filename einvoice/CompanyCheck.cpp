/*
 * Checks a company's data before an electronic invoice is written and reports each gap as a short
 * phrase for the user. missingCompanyData runs the checks in a fixed order, using invoiceCurrency
 * for the currency and the IBAN and BIC checkers for bank details. missingCompanyDataText joins
 * those phrases into one sentence.
 */
#include "einvoice/CompanyCheck.h"

#include "einvoice/Codes.h"
#include "einvoice/Iban.h"

namespace einvoice {

// A blank currency falls back to the country's default, which may itself be empty and then fails
// the currency check.
QString invoiceCurrency(const core::CompanyData& company)
{
    const QString currency = company.currency.trimmed().toUpper();
    return currency.isEmpty() ? defaultCurrency(company.countryIso) : currency;
}

QStringList missingCompanyData(const core::CompanyData& company)
{
    QStringList missing;
    if (company.name.trimmed().isEmpty())
        missing << QStringLiteral("the company name");
    const QString country = company.countryIso.trimmed().toUpper();
    if (!isCountryCode(country))
        missing << QStringLiteral("the country (two letters, e.g. SE or DE)");
    const QString vatNo = company.vatNo.trimmed().toUpper();
    if (vatNo.isEmpty())
        missing << QStringLiteral("the VAT number");
    else if (vatNo.size() < 4 || !vatNo.at(0).isLetter() || !vatNo.at(1).isLetter())
        missing << QStringLiteral("a VAT number that begins with its country letters");
    if (!isCurrencyCode(invoiceCurrency(company)))
        missing << QStringLiteral("the currency (three letters, e.g. EUR)");
    // Bank details are optional and are checked only once they are filled in.
    if (!company.iban.trimmed().isEmpty() && !ibanProblem(company.iban).isEmpty())
        missing << QStringLiteral("a valid IBAN");
    if (!company.bic.trimmed().isEmpty() && !bicProblem(company.bic).isEmpty())
        missing << QStringLiteral("a valid BIC");
    return missing;
}

QString missingCompanyDataText(const core::CompanyData& company)
{
    QStringList missing = missingCompanyData(company);
    if (missing.isEmpty())
        return QString();
    // Three items A, B and C give "A, B and C"; a single item stays as it is.
    const QString last = missing.takeLast();
    const QString list = missing.isEmpty() ? last : missing.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return QStringLiteral("The company data lacks %1.").arg(list);
}

}  // namespace einvoice
