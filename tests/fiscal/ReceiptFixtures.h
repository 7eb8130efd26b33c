/*
 * Fills receipt objects with fixed, mutually consistent data and captures and compares what the
 * layouts make of them. Each preencher function resets its object before filling it, so one object
 * can serve several tests. A layout prints into BufferPrinter, which keeps the last job in texto,
 * and compararComGolden checks such text line by line against a stored file. Totals, keys and
 * dates are tied to each other, so changing one value means changing those derived from it and the
 * golden files.
 */
#pragma once

#include "dfe/model/NFe.h"
#include "fiscal/printing/sat/CFe.h"
#include "fiscal/printing/sat/CFeCanc.h"
#include "platform/devices/TucaPosPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Receipts of one sale for the thermal-printer and report layouts: a CF-e with a fuel item, a
// discount, change and a consumer; its cancellation; an authorised NFC-e.
namespace ReceiptFixtures {

// Amounts are given as text so that a value such as 60.89 reaches Currency without first becoming
// a binary double.
inline Currency c(const char *v)
{
    return Currency::fromString(QString::fromLatin1(v));
}

// The 44 digits repeat fields set below. kChaveCFe reads 35, 2612, the CNPJ, 59, serial 900000102,
// number 000123, then a six-digit code and a check digit; the cancellation has 000124. kChaveNFCe
// has 65, series 001 and number 000000456 in their place. A change to the state, month, CNPJ,
// serial, series or number has to be made in both places.
inline const QString kChaveCFe = QStringLiteral("35261208223516000107599000001020001231234560");
inline const QString kChaveCanc = QStringLiteral("35261208223516000107599000001020001247654321");
inline const QString kChaveNFCe = QStringLiteral("35261208223516000107650010000004561000004567");

inline void preencherCFe(TCFe &cfe)
{
    cfe.Clear();
    // The bare key, without a prefix; the cancellation's chCanc and the NFC-e's ID do carry one.
    cfe.infCFe.ID = kChaveCFe;
    cfe.ide.cUF = 35;
    cfe.ide.nCFe = 123;
    cfe.ide.nserieSAT = 900000102;
    cfe.ide.tpAmb = taProducao;
    cfe.ide.SetdhEmi(QDateTime(QDate(2026, 12, 13), QTime(10, 15, 30)));
    cfe.ide.assinaturaQRCODE = QStringLiteral("QRSIGNATURE0123456789==");
    cfe.Emit.CNPJ = QStringLiteral("08223516000107");
    cfe.Emit.xNome = QStringLiteral("MERCADO BOA VISTA LTDA");
    cfe.Emit.xFant = QStringLiteral("BOA VISTA");
    cfe.Emit.IE = QStringLiteral("111111111111");
    cfe.Emit.IM = QStringLiteral("0");
    cfe.Emit.cRegTrib = RTSimplesNacional;
    cfe.Emit.EnderEmit.xLgr = QStringLiteral("Rua das Flores");
    cfe.Emit.EnderEmit.nro = QStringLiteral("123");
    cfe.Emit.EnderEmit.xCpl = QStringLiteral("Sala 2");
    cfe.Emit.EnderEmit.xBairro = QStringLiteral("Centro");
    cfe.Emit.EnderEmit.xMun = QStringLiteral("São Paulo");
    // The postcode is a number, so its leading zero is lost: 01001-000 is held as 1001000 and a
    // layout has to pad it to eight digits.
    cfe.Emit.EnderEmit.CEP = 1001000;
    cfe.Dest.CNPJCPF = QStringLiteral("12345678909");
    cfe.Dest.xNome = QStringLiteral("JOSE DA SILVA");

    CFeSat::TDetCollectionItem *agua = cfe.Det.Add();
    agua->nItem = 1;
    agua->Prod.cProd = QStringLiteral("0001");
    agua->Prod.cEAN = QStringLiteral("7891234567895");
    agua->Prod.xProd = QStringLiteral("Agua Mineral sem Gas 500ml");
    agua->Prod.uCom = QStringLiteral("UN");
    agua->Prod.qCom = c("2");
    agua->Prod.vUnCom = 2.5;
    agua->Prod.vProd = c("5");
    agua->Imposto.vItem12741 = c("0.70");

    CFeSat::TDetCollectionItem *gasolina = cfe.Det.Add();
    gasolina->nItem = 2;
    gasolina->Prod.cProd = QStringLiteral("0002");
    gasolina->Prod.xProd = QStringLiteral("Gasolina Comum");
    gasolina->Prod.uCom = QStringLiteral("L");
    gasolina->Prod.EhCombustivel = true;
    gasolina->Prod.qCom = c("10.5");
    gasolina->Prod.vUnCom = 5.799;
    // 10.5 x 5.799 is 60.8895, rounded to 60.89. The three-decimal price and fractional quantity
    // make this the item that shows rounding and column width.
    gasolina->Prod.vProd = c("60.89");
    gasolina->Prod.vDesc = c("1");
    gasolina->Imposto.vItem12741 = c("9.50");

    // 5 + 60.89 = 65.89 for the items; less the discount of 1 gives 64.89. The item taxes 0.70 +
    // 9.50 give 10.20, and 70 paid less 64.89 leaves 5.11 change.
    cfe.Total.ICMSTot.vProd = c("65.89");
    cfe.Total.ICMSTot.vDesc = c("1");
    cfe.Total.vCFe = c("64.89");
    cfe.Total.vCFeLei12741 = c("10.20");
    CFeSat::TMPCollectionItem *mp = cfe.Pagto.Add();
    mp->cMP = mpDinheiro;
    mp->vMP = c("70");
    cfe.Pagto.vTroco = c("5.11");
    cfe.InfAdic.infCpl = QStringLiteral("Obrigado pela preferência;Volte sempre");
}

// Cancels the sale of preencherCFe: same serial, consumer and total, the next number, and a time
// four and a half minutes later.
inline void preencherCancelamento(TCFeCanc &canc)
{
    canc.Clear();
    canc.infCFe.ID = kChaveCanc;
    // Points at the cancelled sale by its key, here with the "CFe" prefix, whereas infCFe.ID holds
    // the cancellation's own bare key.
    canc.infCFe.chCanc = QStringLiteral("CFe") + kChaveCFe;
    canc.ide.nCFe = 124;
    canc.ide.nserieSAT = 900000102;
    canc.ide.SetdhEmi(QDateTime(QDate(2026, 12, 13), QTime(10, 20, 0)));
    canc.ide.assinaturaQRCODE = QStringLiteral("QRCANCSIGNATURE==");
    canc.Dest.CNPJCPF = QStringLiteral("12345678909");
    canc.Total.vCFe = c("64.89");
}

inline void preencherNFCe(TNFe &nfe)
{
    // Assigning a new TNFe drops whatever items, payments and protocol the caller's object held.
    nfe = TNFe();
    nfe.infNFe.ID = QStringLiteral("NFe") + kChaveNFCe;
    nfe.infNFe.SetVersao(4.0);
    nfe.Ide.cUF = 35;
    nfe.Ide.nNF = 456;
    nfe.Ide.serie = 1;
    nfe.Ide.dEmi = QDateTime(QDate(2026, 12, 13), QTime(11, 5, 0));
    nfe.Ide.tpAmb = taProducao;
    nfe.Ide.tpEmis = teNormal;
    nfe.Emit.CNPJCPF = QStringLiteral("08223516000107");
    nfe.Emit.xNome = QStringLiteral("MERCADO BOA VISTA LTDA");
    nfe.Emit.xFant = QStringLiteral("BOA VISTA");
    nfe.Emit.IE = QStringLiteral("111111111111");
    nfe.Emit.EnderEmit.xLgr = QStringLiteral("Rua das Flores");
    nfe.Emit.EnderEmit.nro = QStringLiteral("123");
    nfe.Emit.EnderEmit.xBairro = QStringLiteral("Centro");
    nfe.Emit.EnderEmit.xMun = QStringLiteral("São Paulo");
    nfe.Emit.EnderEmit.UF = QStringLiteral("SP");
    nfe.Emit.EnderEmit.CEP = 1001000;
    nfe.Emit.EnderEmit.fone = QStringLiteral("1133334444");
    nfe.Dest.CNPJCPF = QStringLiteral("12345678909");
    nfe.Dest.xNome = QStringLiteral("JOSE DA SILVA");

    TDetCollectionItem *agua = nfe.Det.Add();
    agua->Prod.nItem = 1;
    agua->Prod.cProd = QStringLiteral("0001");
    agua->Prod.cEAN = QStringLiteral("7891234567895");
    agua->Prod.xProd = QStringLiteral("Agua Mineral sem Gas 500ml");
    agua->Prod.uCom = QStringLiteral("UN");
    agua->Prod.qCom = c("2");
    agua->Prod.vUnCom = 2.5;
    agua->Prod.vProd = c("5");

    TDetCollectionItem *cafe = nfe.Det.Add();
    cafe->Prod.nItem = 2;
    cafe->Prod.cProd = QStringLiteral("0003");
    cafe->Prod.xProd = QStringLiteral("Cafe Torrado e Moido Tradicional 500g");
    cafe->Prod.uCom = QStringLiteral("PCT");
    cafe->Prod.qCom = c("1.5");
    cafe->Prod.vUnCom = 18.9;
    // 1.5 x 18.9 = 28.35, exact to the cent, so unlike the fuel item it needs no rounding.
    cafe->Prod.vProd = c("28.35");
    cafe->Prod.vDesc = c("2.35");

    // 5 + 28.35 = 33.35; less the discount of 2.35 gives 31, and 50 paid leaves 19 change.
    // vTotTrib stands alone, as the items here carry no tax amounts.
    nfe.Total.ICMSTot.vProd = c("33.35");
    nfe.Total.ICMSTot.vDesc = c("2.35");
    nfe.Total.ICMSTot.vNF = c("31");
    nfe.Total.ICMSTot.vTotTrib = c("6.20");
    TpagCollectionItem *pag = nfe.pag.Add();
    pag->tPag = fpDinheiro;
    pag->vPag = c("50");
    nfe.pag.vTroco = c("19");
    // Built from kChaveNFCe so that the QR code and the document's ID name the same key.
    nfe.infNFeSupl.qrCode = QStringLiteral("https://www.nfce.fazenda.sp.gov.br/qrcode?p=")
                            + kChaveNFCe + QStringLiteral("|2|1|1|ABCDEF0123456789");
    nfe.infNFeSupl.urlChave = QStringLiteral("https://www.nfce.fazenda.sp.gov.br/consulta");
    // The protocol number and the receipt time, nine seconds after issue, are what mark this note
    // as authorised.
    nfe.procNFe.nProt = QStringLiteral("135260000012345");
    nfe.procNFe.dhRecbto = QDateTime(QDate(2026, 12, 13), QTime(11, 5, 9));
    nfe.InfAdic.infCpl = QStringLiteral("Volte sempre");
}

// A printer that keeps the tagged text of each job instead of sending it.
class BufferPrinter : public TTucaPosPrinter
{
public:
    // m_pasta is constructed before this body runs, so the port can point into it: a file in a
    // temporary folder, not a device.
    explicit BufferPrinter(TTucaPosPrinterModelo modelo = ppEscPosEpson, int colunas = 48)
    {
        SetModelo(modelo);
        ColunasFonteNormal = colunas;
        Porta = m_pasta.filePath(QStringLiteral("impressora.prn"));
    }
    void Imprimir(const QString &AString, bool, bool, bool, int Copias) override
    {
        // An empty argument means the job is the lines gathered in the inherited Buffer, so "a"
        // and "b" become "a\nb"; otherwise the argument is the job. Buffer is emptied in both
        // cases, so gathered lines don't reach the next job. The three flags are ignored.
        texto = AString.isEmpty() ? Buffer.join(QLatin1Char('\n')) : AString;
        copias = Copias;
        Buffer.clear();
        ++trabalhos;
    }
    // Holds the last job only; trabalhos tells a test whether there were more.
    QString texto;
    int copias = 0;
    int trabalhos = 0;

private:
    QTemporaryDir m_pasta;
};

// Compares a tagged receipt with its golden file under fixtures/escpos; with
// BRENTA_GRAVAR_GOLDEN set the file is written instead (review it before committing).
inline void compararComGolden(const QString &texto, const QString &arquivo)
{
    const QString caminho = QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/escpos/") + arquivo;
    // The variable only has to exist, even with an empty value. A run in this mode compares
    // nothing.
    if (qEnvironmentVariableIsSet("BRENTA_GRAVAR_GOLDEN")) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Ends the file with one newline, which the reading side removes again with chop(1). A
        // golden file edited by hand must keep exactly that one, or the last character of the
        // receipt is lost or an extra line appears.
        f.write(texto.toUtf8() + '\n');
        return;
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    QString esperado = QString::fromUtf8(f.readAll());
    esperado.chop(1);
    const QStringList a = texto.split(QLatin1Char('\n'));
    const QStringList e = esperado.split(QLatin1Char('\n'));
    // The common lines are compared first, so a failure names the first line that differs, counted
    // from 1. A missing or extra line at the end shows up only in the size check after the loop: 3
    // lines against 4 pass here and fail there. A failed ASSERT leaves this function, not the
    // calling test.
    for (int i = 0; i < qMin(a.size(), e.size()); ++i)
        ASSERT_EQ(a.at(i).toStdString(), e.at(i).toStdString())
            << arquivo.toStdString() << " line " << i + 1;
    EXPECT_EQ(a.size(), e.size()) << arquivo.toStdString();
}

} // namespace ReceiptFixtures
