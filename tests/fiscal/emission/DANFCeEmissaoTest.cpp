#include "EmissionFixture.h"

#include "fiscal/printing/danfe/NFeDANFeRL.h"
#include "fiscal/printing/danfe/TucaNFeDANFeESCPOS.h"
#include "platform/report/ReportPreview.h"
#include "support/LoopbackRawPrinter.h"
#include "support/UserInput.h"

#include <QPushButton>

// "Visualizar DANFE" of an NFC-e: no report layout, the DANFCe goes to the counter's receipt
// printer of ConfigCaminhos.ini, and the window's report DANFE stays linked afterwards.
TEST_F(EmissionTest, AnNfceReprintsItsDanfceOnTheReceiptPrinter)
{
    const QString chave = chaveDaNota();
    autorizarEmLote(chave);
    executar(*janelaDaNota());

    LoopbackRawPrinter impressora;
    IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
    ini.writeString("ConfiguracaoImpressoras", "MODELO_ID", "1");
    ini.writeString("ConfiguracaoImpressoras", "PORTA",
                    QStringLiteral("127.0.0.1:%1").arg(impressora.port()));
    ASSERT_TRUE(ini.save());

    int previas = 0;
    onDialog = [&](QDialog *d) {
        if (qobject_cast<ReportPreview *>(d))
            ++previas;
        return -1;
    };
    auto reimpressao = janelaDaNota(obImprimirDANFE);
    reimpressao->Tipo_Geracao_NF = obNFCe;
    reimpressao->sChaveAcessoNFe = "NFe" + chave;
    // The QR code of a document without one stored is signed with the issuer's CSC.
    reimpressao->TucaNFe().Configuracoes().Geral().SetIdCSC(QStringLiteral("000001"));
    reimpressao->TucaNFe().Configuracoes().Geral().SetCSC(QStringLiteral("CSC-DE-TESTE"));
    executar(*reimpressao);
    ASSERT_TRUE(reimpressao->bbDANFE->isEnabled());
    UserInput::clickOn(reimpressao->bbDANFE);

    const QByteArray bytes = impressora.received();
    EXPECT_EQ(previas, 0);
    EXPECT_TRUE(bytes.contains("Documento Auxiliar da Nota Fiscal de Consumidor"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("CONSUMIDOR - CNPJ 11.444.777/0001-61"));
    EXPECT_TRUE(bytes.contains("135190000000002"));
    // Bematech: GS k Q for the QR code, ESC w for the cut of a receipt the design feeds no lines for.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("1d6b51")));
    EXPECT_EQ(reimpressao->TucaPosPrinter1().Modelo(), ppEscBematech);
    EXPECT_EQ(reimpressao->TucaNFe().DANFE(), &reimpressao->TucaNFeDANFeRL1());
    EXPECT_FALSE(messages->contains("Não foi possível"));
}
