// The invoice XML and the hybrid PDF that carries it, read back as a receiver would.
#include "einvoice/HybridPdf.h"
#include "einvoice/CiiWriter.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

using core::Money;

namespace {

// The names hold XML-special characters and Greek script. The price has four decimals (raw 123456
// is 12.3456), the 19 % tax row is 3.5188, and the printed total of 22.04 is 18.52 plus that tax
// rounded to 3.52.
einvoice::Document sample()
{
    einvoice::Document d;
    d.number = QStringLiteral("2024-17");
    d.issueDate = core::Date::fromYmd(2024, 5, 17);
    d.dueDate = core::Date::fromYmd(2024, 6, 16);
    d.currency = QStringLiteral("EUR");
    d.seller.name = QStringLiteral("Müller & Söhne <GmbH> \"Werk\"");
    d.seller.countryIso = QStringLiteral("DE");
    d.seller.vatNo = QStringLiteral("DE123456789");
    d.buyer.name = QStringLiteral("Ωμέγα Εμπόριο");
    d.buyer.countryIso = QStringLiteral("GR");
    d.iban = QStringLiteral("DE89370400440532013000");
    einvoice::Row row;
    row.description = QStringLiteral("Schrauben & Muttern");
    row.qty = 1.5;
    row.unit = QStringLiteral("kg");
    row.price = Money::fromRaw(123456);  // 12.3456
    row.sum = Money::fromCents(1852);
    einvoice::Row tax;
    tax.isTax = true;
    tax.qty = 19;
    tax.sum = Money::fromRaw(35188);
    tax.tax = {einvoice::VatCategory::Standard, 19, QString()};
    d.rows = {row, tax};
    d.printedTotal = Money::fromCents(2204);
    return d;
}

// The texts of the elements without children, by local name, each list in document order.
QHash<QString, QStringList> texts(const QByteArray& xml)
{
    QHash<QString, QStringList> out;
    QXmlStreamReader r(xml);
    // Each start tag sets leaf and each end tag clears it. A parent's end tag therefore adds
    // nothing, and text reset at every start holds only the leaf's own characters.
    QString name, text;
    bool leaf = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            name = r.name().toString();
            text.clear();
            leaf = true;
            break;
        case QXmlStreamReader::Characters:
            text += r.text();
            break;
        case QXmlStreamReader::EndElement:
            if (leaf)
                out[name] << text;
            leaf = false;
            break;
        default:
            break;
        }
    }
    // The whole XML must parse without error.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

// Writes a PDF/A-1b with the given number of pages into memory. The painter and the writer are
// destroyed at the end of the inner block, which finishes the file before the buffer is read.
QByteArray pdfA1b(int pages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setTitle(QStringLiteral("Invoice"));
        QPainter p(&writer);
        for (int n = 1; n <= pages; ++n) {
            if (n > 1)
                writer.newPage();
            p.drawText(100, 100, QStringLiteral("Page %1 Ωμέγα").arg(n));
        }
    }
    return buffer.data();
}

}  // namespace

// Names come in document order, and amounts keep the price's four decimals while totals round to
// two. Since the grand total equals the printed total, no RoundingAmount element appears, and the
// unit "kg" becomes unitCode KGM.
TEST(CiiWriter, TextsSurviveEscapingAndAmountsHaveTwoDecimals)
{
    const QByteArray xml = einvoice::writeCii(sample());
    const auto t = texts(xml);
    EXPECT_EQ(t["Name"].first(), "Schrauben & Muttern");  // the line comes first
    EXPECT_TRUE(t["Name"].contains("Müller & Söhne <GmbH> \"Werk\""));
    EXPECT_TRUE(t["Name"].contains("Ωμέγα Εμπόριο"));
    EXPECT_EQ(t["ChargeAmount"].value(0), "12.3456");
    EXPECT_EQ(t["BilledQuantity"].value(0), "1.5");
    EXPECT_EQ(t["LineTotalAmount"].value(0), "18.52");
    EXPECT_EQ(t["CalculatedAmount"].value(0), "3.52");
    EXPECT_EQ(t["RateApplicablePercent"].value(0), "19");
    EXPECT_EQ(t["GrandTotalAmount"].value(0), "22.04");
    EXPECT_EQ(t["DuePayableAmount"].value(0), "22.04");
    EXPECT_EQ(t["IBANID"].value(0), "DE89370400440532013000");
    EXPECT_EQ(t["TypeCode"].value(0), "380");
    EXPECT_FALSE(t.contains("RoundingAmount"));
    EXPECT_TRUE(xml.contains("unitCode=\"KGM\""));
}

TEST(CiiWriter, NumbersNeverTakeAnExponentOrLoseDigits)
{
    EXPECT_EQ(einvoice::amountText(Money::fromCents(999999999)), "9999999.99");
    EXPECT_EQ(einvoice::amountText(Money::fromCents(-5)), "-0.05");
    EXPECT_EQ(einvoice::priceText(Money::fromUnits(35)), "35.00");
    // Raw 10 is 0.0010 and prints as 0.001: prices drop trailing zeros but keep at least two
    // decimals, as 35.00 shows, and decimals print in full without an exponent.
    EXPECT_EQ(einvoice::priceText(Money::fromRaw(10)), "0.001");
    EXPECT_EQ(einvoice::decimalText(0.00001), "0.00001");
    EXPECT_EQ(einvoice::decimalText(1000000), "1000000");
    EXPECT_EQ(einvoice::decimalText(12.5), "12.5");
}

TEST(HybridPdf, CarriesTheXmlAsAnAlternativeAndDeclaresPdfA3)
{
    const QByteArray xml = einvoice::writeCii(sample());
    const QByteArray plain = pdfA1b(2);
    const QByteArray hybrid = einvoice::makeHybridPdf(plain, xml, QDateTime(QDate(2024, 5, 17), QTime(12, 0)));

    // The hybrid file is read back with qpdf. The version must be at least 1.7 (compared as
    // strings), both pages are kept, and the XML is attached under /AF as the Alternative, stored
    // byte for byte as text/xml.
    QPDF pdf;
    pdf.processMemoryFile("hybrid", hybrid.constData(), std::size_t(hybrid.size()));
    EXPECT_GE(pdf.getPDFVersion(), std::string("1.7"));
    EXPECT_EQ(QPDFPageDocumentHelper(pdf).getAllPages().size(), 2u);
    QPDFObjectHandle root = pdf.getRoot();
    ASSERT_TRUE(root.getKey("/AF").isArray());
    QPDFObjectHandle spec = root.getKey("/AF").getArrayItem(0);
    EXPECT_EQ(spec.getKey("/AFRelationship").getName(), "/Alternative");
    EXPECT_EQ(spec.getKey("/UF").getUTF8Value(), "factur-x.xml");

    auto attached = QPDFEmbeddedFileDocumentHelper(pdf).getEmbeddedFile("factur-x.xml");
    ASSERT_TRUE(attached);
    QPDFObjectHandle stream = attached->getEmbeddedFileStream();
    EXPECT_EQ(stream.getDict().getKey("/Subtype").getName(), "/text/xml");
    const auto data = stream.getStreamData();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize())), xml);

    const auto meta = root.getKey("/Metadata").getStreamData();
    const QString xmp = QString::fromUtf8(reinterpret_cast<const char*>(meta->getBuffer()), qsizetype(meta->getSize()));
    // The pattern accepts part 3 written either as an element or as an attribute, and the next
    // check makes sure part 1 is gone.
    EXPECT_TRUE(xmp.contains(QRegularExpression(QStringLiteral("pdfaid:part(>|=\")3")))) << xmp.toStdString();
    EXPECT_FALSE(xmp.contains(QRegularExpression(QStringLiteral("pdfaid:part(>|=\")1"))));
    EXPECT_TRUE(xmp.contains(QStringLiteral("<fx:ConformanceLevel>EN 16931</fx:ConformanceLevel>")));
    EXPECT_TRUE(xmp.contains(QStringLiteral("<fx:DocumentType>INVOICE</fx:DocumentType>")));
    EXPECT_TRUE(root.getKey("/OutputIntents").isArray());
}

// The same kind of PDF without PDF/A-1b set lacks PDF/A metadata, so makeHybridPdf throws Problem
// instead of writing a file.
TEST(HybridPdf, APdfWithoutPdfAMetadataIsRefused)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter p(&writer);
        p.drawText(100, 100, QStringLiteral("plain"));
    }
    EXPECT_THROW(einvoice::makeHybridPdf(buffer.data(), "<x/>", QDateTime::currentDateTime()), einvoice::Problem);
}
