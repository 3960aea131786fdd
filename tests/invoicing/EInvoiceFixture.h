/*
 * Builds a program folder and data for electronic-invoice tests. SetUp creates the data folder,
 * points the process-wide startup values at it, and fills in seller data (name, address, VAT
 * number, country, IBAN, BIC). It sets a yyyy-MM-dd short date format and opens a session with
 * passwords for IHead, IRow and Customers. It then writes six tax rows and two customers.
 * saveInvoice needs that session, so it only works after SetUp; it stores one head and the
 * SavedRow list built by item, taxRow and textRow. TearDown drops the session and restores default
 * global values so no test inherits another's company or formats.
 */
#pragma once

// A program folder with company data for electronic invoices, a taxes register with every
// VAT category, customers at home and abroad, and saved printed invoices written the way
// the invoice editor saves them.
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/DataFolder.h"
#include "data/Session.h"
#include "data/Table.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace einvoicetest {

// One saved invoice row. An unset qty or price leaves that field unwritten by saveInvoice, rather
// than storing zero.
struct SavedRow {
    QString code;
    QString description;
    std::optional<double> qty;
    QString unit;
    std::optional<core::Money> price;
};

// An item row always carries code "P-1". Because it has a qty and is not a tax row, saveInvoice
// gives it the next item number.
inline SavedRow item(const QString& description, double qty, core::Money price, const QString& unit = "pcs")
{
    return SavedRow{QStringLiteral("P-1"), description, qty, unit, price};
}
// The tax percent travels in qty with unit "%" and no price. The "Tax" code keeps saveInvoice from
// numbering it as an item.
inline SavedRow taxRow(const QString& description, double percent)
{
    return SavedRow{QStringLiteral("Tax"), description, percent, QStringLiteral("%"), std::nullopt};
}
// A text-only row: with no qty or price, neither Qty nor Price is written and no item number is
// given.
inline SavedRow textRow(const QString& description)
{
    return SavedRow{QString(), description, std::nullopt, QString(), std::nullopt};
}
inline core::Money cents(std::int64_t c) { return core::Money::fromCents(c); }

class EInvoiceTest : public ::testing::Test {
protected:
    // The data folder must exist before it becomes the program folder and before the session opens
    // on program.dataFolder().
    void SetUp() override
    {
        data::createDataFolder(program.path());
        core::StartupValues& v = core::startupValues();
        v.setProgramFolder(program.path());
        v.countryCode = QStringLiteral("Other");
        // The positional fields fill name, short name, address and contact lines. VAT number,
        // country, IBAN and BIC are set by name below, after this assignment, so they are not
        // overwritten.
        v.company = core::CompanyData{QStringLiteral("Nordvik Trä & Järn AB"),
                                      QStringLiteral("NORDVIK"),
                                      QStringLiteral("Hamngatan 12"),
                                      QStringLiteral("Göteborg"),
                                      QStringLiteral("411 06"),
                                      QString(),
                                      QStringLiteral("+46 31 123 45"),
                                      QString(),
                                      QStringLiteral("faktura@nordvik.test"),
                                      QStringLiteral("Bankgiro 123-4567"),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QString()};
        v.company.vatNo = QStringLiteral("SE556677889901");
        v.company.countryIso = QStringLiteral("SE");
        v.company.iban = QStringLiteral("SE45 5000 0000 0583 9825 7466");
        v.company.bic = QStringLiteral("ESSESESS");
        core::SystemFormats formats;
        formats.shortDateFormat = QStringLiteral("yyyy-MM-dd");
        core::setSystemFormats(formats);

        session = std::make_unique<data::Session>(QStringLiteral("sEInvoiceTest"), program.dataFolder());
        // Only these three tables get a password. Taxes is opened below without one.
        for (const char* t : {"IHead", "IRow", "Customers"})
            session->addTablePassword(QString::fromLatin1(t));
        data::Table taxes(*session, QStringLiteral("Taxes"));
        taxes.open();
        // There are six rates, at 25, 12 and 6 percent and three at 0. The zero rows differ only
        // in Category and Exemption reason, and only the Utbildning row has a reason, so a test
        // can tell them apart by those fields.
        const struct {
            const char* description;
            double percent;
            const char* category;
            const char* reason;
        } rates[] = {{"Moms 25 %", 25, "", ""},
                     {"Moms 12 %", 12, "S", ""},
                     {"Moms 6 %", 6, "", ""},
                     {"Tidningar 0 %", 0, "", ""},
                     {"Utbildning", 0, "E", "Momsfri utbildning, 3 kap. 8 § ML"},
                     {"Omvänd skattskyldighet", 0, "AE", ""}};
        for (const auto& r : rates) {
            taxes.append();
            taxes.fieldByName("Description").setString(QString::fromUtf8(r.description));
            taxes.fieldByName("Percent").setDouble(r.percent);
            taxes.fieldByName("Category").setString(QString::fromLatin1(r.category));
            taxes.fieldByName("Exemption reason").setString(QString::fromUtf8(r.reason));
            // A failed ASSERT returns from SetUp at once, so later rates, and all customers, would
            // not be written.
            ASSERT_TRUE(taxes.post());
        }
        data::Table customers(*session, QStringLiteral("Customers"));
        customers.open();
        const struct {
            const char* no;
            const char* name;
            const char* vatNo;
            const char* country;
        } people[] = {{"C1", "Smith & Söner <Bygg> \"AB\"", "", ""},
                      {"C2", "Müller Maschinenbau GmbH", "DE123456789", "DE"}};
        for (const auto& p : people) {
            customers.append();
            customers.fieldByName("Cust. no").setString(QString::fromLatin1(p.no));
            customers.fieldByName("Company").setString(QString::fromUtf8(p.name));
            customers.fieldByName("Address line 1").setString(QStringLiteral("Storgatan 1"));
            customers.fieldByName("City").setString(QStringLiteral("Borås"));
            customers.fieldByName("Zip").setString(QStringLiteral("503 30"));
            customers.fieldByName("VAT no").setString(QString::fromLatin1(p.vatNo));
            customers.fieldByName("Country code").setString(QString::fromLatin1(p.country));
            ASSERT_TRUE(customers.post());
        }
    }

    // The session goes first, while the folder it uses still exists. The globals are process-wide,
    // so without resetting them the next test would start with this company and date format.
    void TearDown() override
    {
        session.reset();
        core::startupValues() = core::StartupValues{};
        core::setSystemFormats(core::SystemFormats{});
    }

    // A saved head with its rows, as the editor saves a printed invoice (sums are recomputed
    // on export, so none are stored).
    void saveInvoice(const QString& no, const QString& kind, const QString& customerNo,
                     const std::vector<SavedRow>& rows, bool printed = true)
    {
        // Every head gets the same fixed dates, invoice 2024-05-17 and due 2024-06-16, and the
        // same address and references. Only number, kind, customer and Printed vary.
        data::Table heads(*session, QStringLiteral("IHead"));
        heads.open();
        heads.append();
        heads.fieldByName("Document").setString(kind);
        heads.fieldByName("Invoice no").setString(no);
        heads.fieldByName("Invoice date").setDate(core::Date::fromYmd(2024, 5, 17));
        heads.fieldByName("Due").setDate(core::Date::fromYmd(2024, 6, 16));
        heads.fieldByName("Customer no").setString(customerNo);
        // The customer name follows the number: "C2" gets C2's name, and any other number, even an
        // unknown one, gets C1's.
        heads.fieldByName("Customer")
            .setString(customerNo == QLatin1String("C2") ? QStringLiteral("Müller Maschinenbau GmbH")
                                                         : QStringLiteral("Smith & Söner <Bygg> \"AB\""));
        heads.fieldByName("Address line 1").setString(QStringLiteral("Storgatan 1"));
        heads.fieldByName("Address line 2").setString(QStringLiteral("503 30 Borås"));
        heads.fieldByName("Your reference").setString(QStringLiteral("Åsa Öberg"));
        heads.fieldByName("Our reference").setString(QStringLiteral("Li Wei 李伟"));
        heads.fieldByName("Printed").setBool(printed);
        ASSERT_TRUE(heads.post());
        // ID is only known after post, and each row links to its head through it.
        const qint64 id = heads.fieldByName("ID").asInt();
        data::Table saved(*session, QStringLiteral("IRow"));
        saved.open();
        // n counts only numbered rows. For rows item, text, tax, item the Item fields become "1",
        // empty, empty, "2".
        int n = 0;
        for (const SavedRow& r : rows) {
            saved.append();
            saved.fieldByName("ID").setInt(id);
            if (r.code != QLatin1String("Tax") && r.qty)
                saved.fieldByName("Item").setString(QString::number(++n));
            saved.fieldByName("Code").setString(r.code);
            saved.fieldByName("Description").setString(r.description);
            if (r.qty)
                saved.fieldByName("Qty").setDouble(*r.qty);
            saved.fieldByName("Unit").setString(r.unit);
            if (r.price)
                saved.fieldByName("Price").setMoney(*r.price);
            ASSERT_TRUE(saved.post());
        }
    }

    void setRounding(bool on)
    {
        // Rounding is written as 1 or 0 under [Invoice], together with a fixed Free Text line.
        program.writeFile(QStringLiteral("Databases/ZoviduInv.ini"),
                          QByteArray("[Invoice]\nRounding=") + (on ? "1" : "0") + "\nFree Text=Tack för ert köp!\n");
    }

    // Members are destroyed in reverse order, so the session is gone before the temporary folder
    // is removed.
    testsupport::TempProgramFolder program;
    std::unique_ptr<data::Session> session;
};

}  // namespace einvoicetest
