/*
 * Turns a PDF/A-1b file into a PDF/A-3 hybrid invoice using the qpdf library. makeHybridPdf loads
 * the PDF from memory, rewrites its XMP metadata through hybridXmp, embeds the invoice XML as a
 * file that the catalog lists as an associated file, and writes the result back to memory. Page
 * content is left untouched. Every failure reaches the caller as a Problem: those raised here pass
 * through unchanged, and any other std::exception from qpdf is wrapped together with its message.
 */
#include "einvoice/HybridPdf.h"

#include "einvoice/Settlement.h"

#include <QRegularExpression>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

namespace einvoice {

namespace {

// The description of the invoice namespace that PDF/A asks for any schema it does not know,
// and the invoice's own four properties.
const char kInvoiceXmp[] =
    R"(<rdf:Description rdf:about="" xmlns:fx="urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#">
<fx:DocumentType>INVOICE</fx:DocumentType>
<fx:DocumentFileName>factur-x.xml</fx:DocumentFileName>
<fx:Version>1.0</fx:Version>
<fx:ConformanceLevel>EN 16931</fx:ConformanceLevel>
</rdf:Description>
<rdf:Description rdf:about="" xmlns:pdfaExtension="http://www.aiim.org/pdfa/ns/extension/" xmlns:pdfaSchema="http://www.aiim.org/pdfa/ns/schema#" xmlns:pdfaProperty="http://www.aiim.org/pdfa/ns/property#">
<pdfaExtension:schemas>
<rdf:Bag>
<rdf:li rdf:parseType="Resource">
<pdfaSchema:schema>Factur-X PDFA Extension Schema</pdfaSchema:schema>
<pdfaSchema:namespaceURI>urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#</pdfaSchema:namespaceURI>
<pdfaSchema:prefix>fx</pdfaSchema:prefix>
<pdfaSchema:property>
<rdf:Seq>
<rdf:li rdf:parseType="Resource">
<pdfaProperty:name>DocumentFileName</pdfaProperty:name>
<pdfaProperty:valueType>Text</pdfaProperty:valueType>
<pdfaProperty:category>external</pdfaProperty:category>
<pdfaProperty:description>The name of the embedded XML document</pdfaProperty:description>
</rdf:li>
<rdf:li rdf:parseType="Resource">
<pdfaProperty:name>DocumentType</pdfaProperty:name>
<pdfaProperty:valueType>Text</pdfaProperty:valueType>
<pdfaProperty:category>external</pdfaProperty:category>
<pdfaProperty:description>The type of the hybrid document in capital letters, e.g. INVOICE or ORDER</pdfaProperty:description>
</rdf:li>
<rdf:li rdf:parseType="Resource">
<pdfaProperty:name>Version</pdfaProperty:name>
<pdfaProperty:valueType>Text</pdfaProperty:valueType>
<pdfaProperty:category>external</pdfaProperty:category>
<pdfaProperty:description>The actual version of the standard applying to the embedded XML document</pdfaProperty:description>
</rdf:li>
<rdf:li rdf:parseType="Resource">
<pdfaProperty:name>ConformanceLevel</pdfaProperty:name>
<pdfaProperty:valueType>Text</pdfaProperty:valueType>
<pdfaProperty:category>external</pdfaProperty:category>
<pdfaProperty:description>The conformance level of the embedded XML document</pdfaProperty:description>
</rdf:li>
</rdf:Seq>
</pdfaSchema:property>
</rdf:li>
</rdf:Bag>
</pdfaExtension:schemas>
</rdf:Description>
)";

// qpdf takes the UTC offset in minutes, so a time at +02:00 passes 120.
std::string pdfDate(const QDateTime& when)
{
    return QUtil::qpdf_time_to_pdf_time(QUtil::QPDFTime(when.date().year(), when.date().month(), when.date().day(),
                                                        when.time().hour(), when.time().minute(), when.time().second(),
                                                        when.offsetFromUtc() / 60));
}

// Copies by explicit size, so zero bytes are kept, because the qpdf calls below take std::string.
std::string bytes(const QByteArray& data) { return std::string(data.constData(), std::size_t(data.size())); }

}  // namespace

QByteArray hybridXmp(const QByteArray& pdfAXmp)
{
    QString xmp = QString::fromUtf8(pdfAXmp);
    // Part 3 in either of the forms XMP allows: an element or an attribute.
    static const QRegularExpression element(QStringLiteral("<pdfaid:part>\\s*1\\s*</pdfaid:part>"));
    // The backreference makes the closing quote match the opening one, so both part='1' and
    // part="1" are rewritten.
    static const QRegularExpression attribute(QStringLiteral("pdfaid:part=(['\"])1\\1"));
    xmp.replace(element, QStringLiteral("<pdfaid:part>3</pdfaid:part>"));
    xmp.replace(attribute, QStringLiteral("pdfaid:part=\"3\""));
    // The additions go just before the last closing RDF tag so that they land inside the RDF
    // element. Without that tag, or without any part declaration, there is nothing to extend.
    const int end = xmp.lastIndexOf(QStringLiteral("</rdf:RDF>"));
    if (end < 0 || !xmp.contains(QStringLiteral("pdfaid:part")))
        throw Problem(QStringLiteral("The PDF has no PDF/A metadata to extend."));
    xmp.insert(end, QString::fromUtf8(kInvoiceXmp));
    return xmp.toUtf8();
}

QByteArray makeHybridPdf(const QByteArray& pdfA1b, const QByteArray& invoiceXml, const QDateTime& when)
{
    try {
        QPDF pdf;
        pdf.processMemoryFile("invoice.pdf", pdfA1b.constData(), std::size_t(pdfA1b.size()));
        QPDFObjectHandle root = pdf.getRoot();

        QPDFObjectHandle metadata = root.getKey("/Metadata");
        if (!metadata.isStream())
            throw Problem(QStringLiteral("The PDF has no PDF/A metadata to extend."));
        // Generalized decoding gives the XMP as plain text even when the stream is compressed, so
        // the regular expressions can match it.
        const std::shared_ptr<Buffer> old = metadata.getStreamData(qpdf_dl_generalized);
        const QByteArray xmp =
            hybridXmp(QByteArray(reinterpret_cast<const char*>(old->getBuffer()), qsizetype(old->getSize())));
        // The new stream replaces the old one in the catalog; its dictionary gets the Type and
        // Subtype that readers expect on a metadata stream.
        QPDFObjectHandle newMetadata = QPDFObjectHandle::newStream(&pdf, bytes(xmp));
        newMetadata.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
        newMetadata.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
        root.replaceKey("/Metadata", newMetadata);

        const std::string date = pdfDate(when);
        // One timestamp serves as both the creation date and the modification date of the
        // attachment.
        QPDFEFStreamObjectHelper stream = QPDFEFStreamObjectHelper::createEFStream(pdf, bytes(invoiceXml));
        stream.setSubtype("text/xml").setCreationDate(date).setModDate(date);
        QPDFFileSpecObjectHelper spec =
            QPDFFileSpecObjectHelper::createFileSpec(pdf, InvoiceFileName.toStdString(), stream);
        spec.setDescription("Invoice data in Cross Industry Invoice XML, EN 16931");
        // Alternative marks the XML as an equivalent form of the printed invoice.
        spec.getObjectHandle().replaceKey("/AFRelationship", QPDFObjectHandle::newName("/Alternative"));
        // The file is listed twice: once in the embedded-file name tree, where an entry of the
        // same name is overwritten, and once in the catalog's AF array. That array is replaced
        // outright, so any earlier associated files drop out of it.
        QPDFEmbeddedFileDocumentHelper(pdf).replaceEmbeddedFile(InvoiceFileName.toStdString(), spec);
        root.replaceKey("/AF", QPDFObjectHandle::newArray({spec.getObjectHandle()}));

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // PDF/A-3 builds on PDF 1.7, so the header version is raised to at least that.
        writer.setMinimumPDFVersion("1.7");
        writer.setObjectStreamMode(qpdf_o_disable);  // plain cross references, as PDF/A readers expect
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
    } catch (const Problem&) {
        throw;
    } catch (const std::exception& e) {
        throw Problem(QStringLiteral("The hybrid PDF could not be made: %1").arg(QString::fromStdString(e.what())));
    }
}

}  // namespace einvoice
