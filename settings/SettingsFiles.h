#pragma once

// The two settings files of the data folder, Zovidu.ini (company) and ZoviduInv.ini (invoicing).

#include "core/StartupValues.h"
#include "settings/IniFile.h"

#include <QString>

namespace settings {

// The two settings files of the data folder.
inline const QString CompanyFileName = QStringLiteral("Zovidu.ini");
inline const QString InvoiceFileName = QStringLiteral("ZoviduInv.ini");

inline const QString CompanySection = QStringLiteral("Company");
inline const QString InvoiceSection = QStringLiteral("Invoice");
inline const QString PrintingSection = QStringLiteral("Printing");

QString companyFilePath(const QString& dataFolder);
QString invoiceFilePath(const QString& dataFolder);

// The company's logotype beside them, "Logo.bmp": printed on documents and lists, installed
// by program setup, shown in the invoice editor.
QString logoFilePath(const QString& dataFolder);

// The ten [Company] keys and the five an electronic invoice needs ("VatNo", "CountryIso",
// "Currency", "IBAN", "BIC"), each with an empty default. The five are written only when
// filled in or already in the file.
core::CompanyData readCompanyData(const IniFile& file);
void writeCompanyData(IniFile& file, const core::CompanyData& company);

// Reads what the program fixes at start from both files of the data folder: the company
// data, the envelope side (default "Right side") and the margins (defaults 10 and 15).
void readStartupSettings(core::StartupValues& values);

}  // namespace settings
