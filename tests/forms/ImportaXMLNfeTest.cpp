#include "support/SalesFixture.h"

#include "fiscal/NFeDocumentos.h"
#include "fiscal/SecurityTestSupport.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "support/Screenshots.h"
#include "support/TestPki.h"
#include "support/LookupInput.h"
#include "support/UserInput.h"

#include "customers/ConsultaFornecedor.h"
#include "data/ReferenceLookups.h"
#include "data/UserFeedback.h"
#include "fiscal/invoicing/import/ImportaXMLNfe.h"
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "dfe/services/security/DFeSSLXmlSignClass.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/os/IniFile.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "sales/NFCupom.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using nfe_teste::c;

namespace {

const QString kCnpjFornecedor = QStringLiteral("11.222.333/0001-81"); // the test certificate's

// A supplier's NF-e 4.00 to company 1, issued by the holder of the test certificate: three
// items, the first imported with two declarations of three additions each, the second of five
// units to be split among two catalogue products, the third without barcode in a unit the
// database does not know.
void preencherDocumento(TNFe &nfe)
{
    nfe_teste::cabecalho(nfe, 4.00, 55);
    nfe.signature = TSignature();
    nfe.Ide.nNF = 4321;
    nfe.Ide.serie = 2;
    nfe.Ide.tpAmb = taHomologacao;
    nfe.Emit.xNome = QStringLiteral("DISTRIBUIDORA EXEMPLO LTDA");
    nfe_teste::destinatario(nfe);

    TDetCollectionItem &a = nfe_teste::novoItem(nfe, QStringLiteral("Parafuso importado"));
    a.Prod.cProd = QStringLiteral("A-100");
    a.Prod.cEAN = QStringLiteral("7891000315507");
    a.Prod.cEANTrib = a.Prod.cEAN;
    nfe_teste::icmsNormal(a.Imposto.ICMS, cst10, true);
    a.Imposto.II.vBc = c(21);
    a.Imposto.II.vDespAdu = c(1.5);
    a.Imposto.II.vII = c(2.1);
    a.Imposto.II.vIOF = c(0.3);
    for (int d = 1; d <= 2; ++d) {
        TDICollectionItem &di = *a.Prod.DI.New();
        di.nDi = QStringLiteral("2400000%1").arg(d);
        di.dDi = nfe_teste::quando(2019, 8, d);
        di.xLocDesemb = QStringLiteral("SANTOS");
        di.UFDesemb = QStringLiteral("SP");
        di.dDesemb = nfe_teste::quando(2019, 8, 3);
        di.tpViaTransp = tvMaritima;
        di.vAFRMM = c(10);
        di.tpIntermedio = tiContaPropria;
        di.cExportador = QStringLiteral("EXP%1").arg(d);
        for (int n = 1; n <= 3; ++n) {
            TAdiCollectionItem &adi = *di.adi.New();
            adi.nAdicao = n;
            adi.nSeqAdi = n;
            adi.cFabricante = QStringLiteral("FAB%1%2").arg(d).arg(n);
        }
    }

    TDetCollectionItem &b = nfe_teste::novoItem(nfe, QStringLiteral("Kit ferramentas"));
    b.Prod.cProd = QStringLiteral("B-200");
    b.Prod.qCom = c(5);
    b.Prod.qTrib = c(5);
    b.Prod.vUnCom = 8;
    b.Prod.vUnTrib = 8;
    b.Prod.vProd = c(40);
    b.Prod.vDesc = c(5);
    nfe_teste::icmsNormal(b.Imposto.ICMS, cst00, true);

    TDetCollectionItem &d = nfe_teste::novoItem(nfe, QStringLiteral("Caixa organizadora"));
    d.Prod.cProd = QStringLiteral("C-300");
    d.Prod.uCom = QStringLiteral("CXA12");
    d.Prod.qCom = c(1);
    d.Prod.qTrib = c(1);
    d.Prod.vUnCom = 30;
    d.Prod.vUnTrib = 30;
    d.Prod.vProd = c(30);
    nfe_teste::icmsNormal(d.Imposto.ICMS, cst00, true);

    TICMSTot &t = nfe.Total.ICMSTot;
    t.vBC = c(91);
    t.vICMS = c(16.38);
    t.vProd = c(91);
    t.vDesc = c(5);
    t.vNF = c(86);
    nfe.Transp.modFrete = mfSemFrete;
    TpagCollectionItem &dinheiro = *nfe.pag.New();
    dinheiro.tPag = fpDinheiro;
    dinheiro.vPag = c(86);
}

} // namespace

class ImportaXMLNfe : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        nfe_teste::fusoFixo();
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        db().execute("update EMPRESA set CNPJ = '11.444.777/0001-61' where ID = 1");
        db().execute("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL')");
        // New products start in sector 0 of the installation.
        db().execute("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (0, 'SEM SETOR')");
        db().execute("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (2, 'FERRAGENS')");
        db().execute("update or insert into PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO, "
                     "SUBSETOR_MARGEM_PARA_VENDA) values (2, 7, 'PARAFUSOS', 0)");
        db().execute("update or insert into PRODUTO_MARCA (ID, DESCRICAO) values (2, 'OUTRA MARCA')");
        // The issuer's municipality, found by its IBGE code.
        db().execute("update MUNICIPIO set CD_PREVIDENCIA = 3550308 where ID = 3550308");
        // The sale fixture wrote NCM 1 by hand: new NCM rows take their keys after it.
        db().execute("alter sequence GEN_PRODUTO_NCM_SH_ID restart with 10");
        // The workstation's ICP-Brasil authorities: here the test authority.
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString(QStringLiteral("NFe"), QStringLiteral("ArquivoCAs"), TestPki::files().caCert);
        ASSERT_TRUE(ini.save());
        onDialog = [this](QDialog *d) -> int {
            if (auto *arquivos = qobject_cast<QFileDialog *>(d)) {
                arquivosPedidos << arquivos->windowTitle();
                if (arquivo.isEmpty())
                    return int(QDialog::Rejected);
                arquivos->selectFile(arquivo);
                return int(QDialog::Accepted);
            }
            if (aoDialogo)
                return aoDialogo(d);
            return -1;
        };
    }

    void TearDown() override
    {
        delete DMRelClient;
        delete DMRelServer;
        DMRelClient = nullptr;
        DMRelServer = nullptr;
        SalesTest::TearDown();
    }

    // The document signed with the test certificate by the fiscal component, as a supplier's
    // program sends it; issued tomorrow at 14:30, within the test certificate's validity.
    NotaFiscal &documentoAssinado(const std::function<void(TNFe &)> &ajuste = {})
    {
        TConfiguracoesNFe &conf = emissor.Configuracoes();
        conf.Geral().SetSSLLib(libOpenSSL);
        conf.Arquivos().SetPathSalvar(m_dir.filePath(QStringLiteral("emissor")));
        conf.Certificados().SetArquivoPFX(TestPki::files().companyPfx);
        conf.Certificados().SetSenha(TestPki::kSenha);
        conf.Certificados().SetVerificarValidade(false);
        conf.WebServices().SetUF(QStringLiteral("SP"));
        conf.WebServices().SetAmbiente(taHomologacao);
        emissor.NotasFiscais().Clear();
        NotaFiscal &nota = emissor.NotasFiscais().Add();
        preencherDocumento(nota.NFe());
        emitidoAmanha(nota.NFe());
        if (ajuste)
            ajuste(nota.NFe());
        nota.Assinar();
        return nota;
    }

    static void emitidoAmanha(TNFe &nfe)
    {
        const QDate amanha = QDate::currentDate().addDays(1);
        nfe.Ide.dEmi = QDateTime(amanha, QTime(14, 30));
        if (nfe.Ide.dSaiEnt.isValid())
            nfe.Ide.dSaiEnt = QDateTime(amanha, QTime(16, 0));
    }

    // The same document signed with another certificate by the supplier's own program (which
    // checks nothing of it); without a certificate, not signed at all.
    QString documentoAssinadoCom(const QString &pfx,
                                 const std::function<void(TNFe &)> &ajuste = {})
    {
        TTucaNFe programa;
        NotaFiscal &nota = programa.NotasFiscais().Add();
        preencherDocumento(nota.NFe());
        emitidoAmanha(nota.NFe());
        if (ajuste)
            ajuste(nota.NFe());
        if (pfx.isEmpty())
            return nota.GerarXML();
        auto ssl = SecurityTest::facade(pfx);
        return ssl->Assinar(nota.GerarXML(), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    }

    QString gravar(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = m_dir.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }

    QString xmlAssinado() { return gravar("fornecedor.xml", documentoAssinado().XMLAssinado().toUtf8()); }

    // The screen shown as its caller shows it.
    std::unique_ptr<TfrmImportaXMLNfe> abrirTela(const QString &tipo = QStringLiteral("N"))
    {
        auto tela = std::make_unique<TfrmImportaXMLNfe>();
        tela->sTipoNota = tipo;
        tela->resize(1366, 740);
        tela->show();
        return tela;
    }

    // F5 with the file chosen in the open dialog.
    void abrir(TfrmImportaXMLNfe &tela, const QString &caminho)
    {
        arquivo = caminho;
        UserInput::press(&tela, Qt::Key_F5);
    }

    // Splits the item at this position of the grid into catalogue products, as typed in the
    // de-para panel.
    void dePara(TfrmImportaXMLNfe &tela, int posicao, const QList<QStringList> &linhas)
    {
        UserInput::clickTab(tela.PageControl, tela.tabItens);
        tela.cdsNFeItens->setRecNo(posicao);
        if (!tela.pnlDePara->isVisible()) // the link opens the panel, which stays open until "Voltar"
            UserInput::clickLink(tela.lblDePara);
        for (const QStringList &l : linhas) {
            UserInput::type(tela.edtRefFabricante, l[0]);
            UserInput::type(tela.edtDescricao, l[1]);
            UserInput::type(tela.edtQuantidade, l[2]);
            UserInput::clickOn(tela.btnGravarItem);
        }
    }

    // A click on the tool bar's button of the action.
    static void clicar(TfrmImportaXMLNfe &tela, QAction *acao)
    {
        UserInput::clickOn(tela.ToolBar->widgetForAction(acao));
    }

    // "Incluir Produtos Novos", "Atualizar Cód. Barras" and "Importar NF-e", each answered Yes.
    void incluirAtualizarImportar(TfrmImportaXMLNfe &tela)
    {
        messages->answerYes();
        clicar(tela, tela.ac_inlcuirnovos);
        UserInput::press(&tela, Qt::Key_F6);
        messages->answerYes();
        clicar(tela, tela.ac_importarNfe);
    }

    int produto(const QString &referencia, int marca = 1)
    {
        return scalar("select ID from PRODUTO where REFFABRICANTE = :pa0 and ID_PRODUTO_MARCA = :pa1",
                      {referencia, marca})
            .toInt();
    }

    QString mensagens() const { return messages->texts().join(QStringLiteral(" | ")); }

    TTucaNFe emissor;
    QString arquivo;
    QStringList arquivosPedidos;
    std::function<int(QDialog *)> aoDialogo;
};

// From the nota screen's menu, on a new database: the supplier's signed XML is read, one item
// is split between two products, "Incluir Produtos Novos" creates the supplier, the NCM, the
// unit and the products with their stock rows and supplier links, and "Importar NF-e" writes
// one entry nota that the nota screen then lists.
TEST_F(ImportaXMLNfe, SignedSupplierXmlBecomesAnEntryNotaListedByTheNotaScreen)
{
    const QString xml = xmlAssinado();
    auto notaFiscal = std::make_unique<TfNotaFiscal>(nullptr, QStringLiteral("Entrada"));
    notaFiscal->setNameMenuAction(QStringLiteral("ac_mov_nfentrada"));
    notaFiscal->show();
    ASSERT_TRUE(notaFiscal->ImportarXMLNFe1->isVisible());
    ASSERT_TRUE(notaFiscal->ImportarXMLNFe1->isEnabled());

    int idNota = 0;
    aoDialogo = [&](QDialog *d) -> int {
        auto *tela = qobject_cast<TfrmImportaXMLNfe *>(d);
        if (!tela)
            return -1;
        EXPECT_EQ(tela->sTipoNota, "N");
        tela->resize(1366, 740);
        tela->show();
        // Opened modally, the dialog is the window the keys go to.
        QApplication::setActiveWindow(tela);
        EXPECT_FALSE(tela->ac_inlcuirnovos->isEnabled());
        abrir(*tela, xml);
        EXPECT_EQ(arquivosPedidos, QStringList{"Abrir XML"});

        ClientDataSet *emitente = tela->cdsNotasFiscaisEmitentes;
        EXPECT_EQ(emitente->fieldByName("nNF")->asString(), "4321");
        EXPECT_EQ(emitente->fieldByName("serie")->asString(), "2");
        EXPECT_EQ(emitente->fieldByName("CNPJ")->asString(), "11222333000181");
        EXPECT_EQ(tela->cdsNotasFiscaisDestinatatios->fieldByName("vNF")->asFloat(), 86);
        EXPECT_EQ(tela->cdsNFeItens->recordCount(), 3);
        EXPECT_EQ(tela->edtQtdeNotas->text(), "1");
        EXPECT_EQ(tela->edtQtdeItens->text(), "3");
        EXPECT_EQ(tela->edtValorTotalNota->text(), "86,00");
        EXPECT_EQ(tela->edtQtdeTotalItens->text(), "8,0000");
        EXPECT_TRUE(tela->ac_inlcuirnovos->isEnabled());
        EXPECT_FALSE(tela->ac_Atualizar->isEnabled());
        UserInput::chooseKey(tela->cbMarca, 1);

        dePara(*tela, 2, {{"DP-1", "Chave de fenda", "2"}, {"DP-2", "Martelo", "3"}});
        EXPECT_EQ(tela->cdsNFeItens->fieldByName("xDePara")->asString(), "S");
        EXPECT_EQ(invoicingData().cdsItemDePara->recordCount(), 2);
        EXPECT_TRUE(tela->pnlDePara->isVisible());
        EXPECT_FALSE(tela->lblDePara->isVisible());
        screenshotIfAsked(tela, QStringLiteral("ImportaXMLNfe-itens-de-para"));

        messages->answerYes();
        clicar(*tela, tela->ac_inlcuirnovos);
        EXPECT_TRUE(messages->contains("Produtos incluidos com sucesso!")) << mensagens().toStdString();
        EXPECT_TRUE(tela->ac_Atualizar->isEnabled());
        EXPECT_EQ(tela->cdsNovosProdutosCad->recordCount(), 4);
        EXPECT_EQ(referenceLookups().cdsProduto->recordCount(), 4); // the third page's grid
        UserInput::press(tela, Qt::Key_F6);
        EXPECT_TRUE(messages->contains("Produtos atualizados com sucesso!"));
        messages->answerYes();
        clicar(*tela, tela->ac_importarNfe);
        idNota = tela->nIdNotaImportada;
        return int(QDialog::Accepted);
    };
    UserInput::chooseInButtonMenu(notaFiscal->tbtnExportacao, notaFiscal->ImportarXMLNFe1);
    ASSERT_GT(idNota, 0) << mensagens().toStdString();

    // The supplier, once, by the issuer's CNPJ; the NCM and the unit the file named.
    EXPECT_EQ(count("FORNECEDOR", "CNPJ = '" + kCnpjFornecedor + "'"), 1);
    const int fornecedor = scalar("select ID from FORNECEDOR where CNPJ = :pa0", {kCnpjFornecedor}).toInt();
    EXPECT_EQ(scalar("select DESCRICAO from PRODUTO_NCM_SH where NCM_SH = '2202.10.00'").toString(),
              "NOVO NCM CADASTRADO ATRAVÉS DO XML DA NF-E. FAVOR VERIFICAR!");
    EXPECT_EQ(count("UNIDADEMEDIDA", "DESCRICAO = 'CXA12'"), 1);
    // Four products (the split item gives two), each with its stock row and supplier link.
    for (const char *ref : {"A-100", "DP-1", "DP-2", "C-300"}) {
        const int id = produto(QString::fromLatin1(ref));
        ASSERT_GT(id, 0) << ref;
        EXPECT_EQ(count("PRODUTOESTOQUE", QStringLiteral("ID_PRODUTO = %1 and ID_EMPRESA = 1").arg(id)), 1) << ref;
        EXPECT_EQ(count("PRODUTO_FORNECEDOR",
                        QStringLiteral("ID_PRODUTO = %1 and ID_FORNECEDOR = %2").arg(id).arg(fornecedor)),
                  1)
            << ref;
    }
    EXPECT_EQ(produto("B-200"), 0);
    EXPECT_EQ(scalar("select CODBAR from PRODUTO where ID = :pa0", {produto("A-100")}).toString(),
              "7891000315507");
    EXPECT_EQ(scalar("select DESCRICAOLONGA from PRODUTO where ID = :pa0", {produto("DP-2")}).toString(),
              "MARTELO");

    // One entry nota of that supplier.
    EXPECT_EQ(count("NOTAFISCAL"), 1);
    EXPECT_EQ(scalar("select STATUS_NOTA || '|' || TIPO_OPERACAO || '|' || ID_FORNECEDOR from NOTAFISCAL "
                     "where ID = :pa0",
                     {idNota})
                  .toString(),
              QStringLiteral("E|E|%1").arg(fornecedor));
    EXPECT_EQ(scalar("select CST from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0 and ID_PRODUTO = :pa1",
                     {idNota, produto("A-100")})
                  .toString()
                  .trimmed(),
              "010");
    // The split item's lines add up to the item.
    const QString linhasDoItem = QStringLiteral("ID_NOTAFISCAL = %1 and ID_PRODUTO in (%2, %3)")
                                     .arg(idNota)
                                     .arg(produto("DP-1"))
                                     .arg(produto("DP-2"));
    EXPECT_EQ(count("NOTAFISCAL_ITEM", linhasDoItem), 2);
    EXPECT_DOUBLE_EQ(scalar("select sum(QUANTIDADE) from NOTAFISCAL_ITEM where " + linhasDoItem).toDouble(), 5);
    EXPECT_DOUBLE_EQ(scalar("select sum(VALOR_TOTAL) from NOTAFISCAL_ITEM where " + linhasDoItem).toDouble(), 40);
    EXPECT_DOUBLE_EQ(scalar("select sum(VALOR_DESCONTO) from NOTAFISCAL_ITEM where " + linhasDoItem).toDouble(), 5);
    // Two declarations of three additions, each addition on its own declaration.
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DI", QStringLiteral("ID_NOTAFISCAL = %1").arg(idNota)), 2);
    EXPECT_EQ(scalar("select count(*) from NF_ITEM_DI_ADICAO a join NOTAFISCAL_ITEM_DI d on d.ID = a.ID_DI "
                     "where d.ID_NOTAFISCAL = :pa0",
                     {idNota})
                  .toInt(),
              6);
    EXPECT_EQ(scalar("select count(distinct ID_DI) from NF_ITEM_DI_ADICAO").toInt(), 2);

    // The nota screen's list shows the imported nota.
    ClientDataSet *lista = invoicingData().cdsNotaFiscalRel_Resumido;
    ASSERT_TRUE(lista->active());
    EXPECT_TRUE(lista->locate("ID", idNota));
}

// The same document again: refused by number whatever the run, and nothing more is written;
// under a brand without those products, an item without product rolls the whole run back.
TEST_F(ImportaXMLNfe, ReimportIsRefusedAndAnItemWithoutProductWritesNothing)
{
    const QString xml = xmlAssinado();
    {
        auto tela = abrirTela();
        abrir(*tela, xml);
        UserInput::chooseKey(tela->cbMarca, 1);
        incluirAtualizarImportar(*tela);
        ASSERT_GT(tela->nIdNotaImportada, 0) << mensagens().toStdString();
    }
    const int produtos = count("PRODUTO");
    messages->clear();
    {
        auto tela = abrirTela();
        abrir(*tela, xml);
        UserInput::chooseKey(tela->cbMarca, 1);
        incluirAtualizarImportar(*tela);
        EXPECT_EQ(tela->nIdNotaImportada, 0);
        EXPECT_TRUE(tela->cdsNovosProdutosCad->isEmpty()); // the products exist already
    }
    EXPECT_TRUE(messages->contains("Nota Fiscal Numero : ")) << mensagens().toStdString();
    EXPECT_TRUE(messages->contains("já cadastrada.")) << mensagens().toStdString();
    EXPECT_EQ(count("NOTAFISCAL"), 1);
    EXPECT_EQ(count("PRODUTO"), produtos);

    db().execute("delete from NF_ITEM_DI_ADICAO");
    db().execute("delete from NOTAFISCAL_ITEM_DI");
    db().execute("delete from NOTAFISCAL_ITEM");
    db().execute("delete from NOTAFISCAL");
    messages->clear();
    {
        auto tela = abrirTela();
        abrir(*tela, xml);
        UserInput::chooseKey(tela->cbMarca, 2);
        tela->ac_Atualizar->setEnabled(true);
        messages->answerYes();
        tela->ac_importarNfe->setEnabled(true);
        clicar(*tela, tela->ac_importarNfe);
        EXPECT_EQ(tela->nIdNotaImportada, 0);
    }
    // The first item is our product by its GTIN whatever the brand; the second has no GTIN
    // and no product of that brand has its reference, and the message says where each is set.
    EXPECT_TRUE(messages->contains("Item não cadastrado! Código de Barras EAN: SEM GTIN"))
        << mensagens().toStdString();
    EXPECT_TRUE(messages->contains("Ref. do Fabricante \"B-200\" da marca escolhida"));
    EXPECT_TRUE(messages->contains("\"De - Para\" da aba \"Itens XML/TXT\""));
    EXPECT_EQ(count("NOTAFISCAL"), 0);
    EXPECT_EQ(count("NOTAFISCAL_ITEM"), 0);
}

// A signature that is missing, or no longer matches the document, keeps the file off the
// screen; so does a file that cannot be read, which also clears what the previous file showed.
TEST_F(ImportaXMLNfe, UnsignedTamperedAndUnreadableFilesAreRefused)
{
    const QString assinado = documentoAssinado().XMLAssinado();
    QString alterado = assinado;
    alterado.replace(QStringLiteral("<vProd>30.00</vProd>"), QStringLiteral("<vProd>3.00</vProd>"));
    ASSERT_NE(alterado, assinado);
    NotaFiscal &outra = emissor.NotasFiscais().Add();
    preencherDocumento(outra.NFe());
    const QString semAssinatura = outra.GerarXML();
    ASSERT_FALSE(semAssinatura.contains(QStringLiteral("<Signature")));

    auto tela = abrirTela();
    for (const auto &[nome, texto] : {std::pair{"alterado.XML", alterado}, std::pair{"sem.xml", semAssinatura}}) {
        messages->clear();
        abrir(*tela, gravar(QString::fromLatin1(nome), texto.toUtf8()));
        EXPECT_TRUE(messages->contains("assinatura digital do XML da NF-e está ausente ou não confere"))
            << nome << ": " << mensagens().toStdString();
        EXPECT_TRUE(tela->cdsNFeItens->isEmpty()) << nome;
        EXPECT_TRUE(tela->cdsNotasFiscaisEmitentes->isEmpty()) << nome;
        EXPECT_EQ(tela->TucaNFe().NotasFiscais().Count(), 0) << nome;
        EXPECT_FALSE(tela->ac_inlcuirnovos->isEnabled()) << nome;
    }

    abrir(*tela, gravar("bom.xml", assinado.toUtf8()));
    ASSERT_EQ(tela->cdsNFeItens->recordCount(), 3);
    messages->clear();
    abrir(*tela, gravar("ruim.txt", QByteArray("isto nao e uma NF-e\r\n")));
    EXPECT_EQ(messages->texts(), QStringList{"Arquivo não pode ser lido!"});
    EXPECT_TRUE(tela->cdsNFeItens->isEmpty());
    EXPECT_TRUE(tela->cdsNotasFiscaisEmitentes->isEmpty());
    EXPECT_TRUE(tela->edtQtdeTotalItens->text().isEmpty());
}

// The signature is checked against the issuer: the test ICP chain's certificate of the issuer
// is shown confirmed; a forger's self-signed certificate leaves the nota flagged (it may still
// be entered, after the warning); another company's certificate refuses the file.
TEST_F(ImportaXMLNfe, ASignatureIsConfirmedFlaggedOrRefusedByItsCertificate)
{
    auto tela = abrirTela();
    abrir(*tela, xmlAssinado());
    ASSERT_EQ(tela->cdsNFeItens->recordCount(), 3) << mensagens().toStdString();
    EXPECT_FALSE(messages->contains("assinatura")) << mensagens().toStdString();
    EXPECT_TRUE(tela->lblAssinatura->isVisible());
    EXPECT_EQ(tela->lblAssinatura->text(),
              "Assinatura digital conferida: certificado ICP-Brasil de LOJA EXEMPLO LTDA "
              "(11.222.333/0001-81), válido na emissão da nota.");

    messages->clear();
    abrir(*tela, gravar("forjada.xml", documentoAssinadoCom(TestPki::files().impostorPfx).toUtf8()));
    EXPECT_TRUE(messages->contains("Só a integridade do XML da NF-e foi conferida: o emitente não "
                                   "foi confirmado.\nNF-e 4321: o certificado é autoassinado"))
        << mensagens().toStdString();
    ASSERT_EQ(tela->cdsNFeItens->recordCount(), 3);
    EXPECT_TRUE(tela->ac_inlcuirnovos->isEnabled());
    const QString aviso = tela->lblAssinatura->text();
    EXPECT_TRUE(aviso.startsWith("ATENÇÃO: só a integridade do XML foi conferida; o emitente NÃO "
                                 "foi confirmado. NF-e 4321: o certificado é autoassinado"))
        << aviso.toStdString();
    EXPECT_FALSE(aviso.contains("conferida:")) << "never shown as a checked signature";
    screenshotIfAsked(tela.get(), QStringLiteral("ImportaXMLNfe-assinatura-nao-confirmada"));

    messages->clear();
    abrir(*tela, gravar("outra.xml", documentoAssinadoCom(TestPki::files().otherCompanyPfx).toUtf8()));
    EXPECT_TRUE(messages->contains("A NF-e foi assinada com o certificado de outra pessoa, não do "
                                   "emitente. O arquivo não será importado.\nNF-e 4321: o "
                                   "certificado é de EMPRESA INTRUSA SA (99.888.777/0001-00)"))
        << mensagens().toStdString();
    EXPECT_TRUE(tela->cdsNFeItens->isEmpty());
    EXPECT_TRUE(tela->cdsNotasFiscaisEmitentes->isEmpty());
    EXPECT_FALSE(tela->lblAssinatura->isVisible());
    EXPECT_FALSE(tela->ac_inlcuirnovos->isEnabled());
}

// A genuine nota of the supplier (any it ever issued) put where an XML reader reads no element,
// in front of a forged nota, or beside it as a second document, vouches for nothing: a nota's
// text hidden in a comment, a CDATA section or a processing instruction refuses the file, and
// so do two signed notas where one is read, whatever the forged nota's signature. Never is the
// forged nota shown.
TEST_F(ImportaXMLNfe, AGenuineNotaHiddenBesideAForgedOneConfirmsNothing)
{
    const QString genuina = SemDeclaracaoXML(documentoAssinado().XMLAssinado());
    const auto forjar = [](TNFe &n) {
        TProd &p = n.Det[2].Prod;
        p.xProd = QStringLiteral("PRODUTO FORJADO");
        p.vUnCom = 9999;
        p.vUnTrib = 9999;
        p.vProd = c(9999);
        n.Total.ICMSTot.vProd = c(10060);
        n.Total.ICMSTot.vNF = c(10055);
        n.pag[0].vPag = c(10055);
    };
    const std::pair<const char *, QString> forjadas[] = {
        {"unsigned", documentoAssinadoCom(QString(), forjar)},
        {"signed by the forger", documentoAssinadoCom(TestPki::files().impostorPfx, forjar)},
        {"signed by another company", documentoAssinadoCom(TestPki::files().otherCompanyPfx, forjar)},
    };
    // Where the genuine nota hides: ahead of the forged one inside the processed nota it is read
    // from, or as a second nota of that processed nota; and what the refusal says.
    const QString proc = QStringLiteral("<nfeProc versao=\"4.00\" "
                                        "xmlns=\"http://www.portalfiscal.inf.br/nfe\">");
    const struct
    {
        const char *onde;
        QString escondida;
        const char *diz;
    } esconderijos[] = {
        {"comment", "<!--" + genuina + "-->", "dentro de um comentário"},
        {"CDATA", "<![CDATA[" + genuina + "]]>", "dentro de uma seção CDATA"},
        {"processing instruction", "<?nfe " + genuina + "?>",
         "dentro de uma instrução de processamento"},
        {"second document", genuina, "traz 2 elementos infNFe"},
    };
    auto tela = abrirTela();
    for (const auto &e : esconderijos) {
        for (const auto &[nome, forjada] : forjadas) {
            SCOPED_TRACE(std::string(e.onde) + ", " + nome);
            messages->clear();
            const QString arquivo = proc + e.escondida + SemDeclaracaoXML(forjada) + "</nfeProc>";
            abrir(*tela, gravar("forjada.xml", arquivo.toUtf8()));
            EXPECT_TRUE(messages->contains("A assinatura digital do XML da NF-e está ausente ou "
                                           "não confere. O arquivo não será importado."))
                << mensagens().toStdString();
            EXPECT_TRUE(messages->contains(QString::fromUtf8(e.diz))) << mensagens().toStdString();
            EXPECT_TRUE(tela->cdsNFeItens->isEmpty());
            EXPECT_FALSE(tela->lblAssinatura->isVisible());
        }
    }

    // The genuine nota alone is still confirmed.
    messages->clear();
    abrir(*tela, gravar("genuina.xml", (proc + genuina + "</nfeProc>").toUtf8()));
    ASSERT_EQ(tela->cdsNFeItens->recordCount(), 3) << mensagens().toStdString();
    EXPECT_EQ(tela->lblAssinatura->text(),
              "Assinatura digital conferida: certificado ICP-Brasil de LOJA EXEMPLO LTDA "
              "(11.222.333/0001-81), válido na emissão da nota.");
}

// A processed nota's protocol vouches for the nota's authorisation only when it names the nota's
// own key and authorises it: the genuine signed nota with a protocol of another nota's key, or
// with a denial, is not shown as confirmed and the import says what is wrong; with its own
// authorisation it is confirmed.
TEST_F(ImportaXMLNfe, AProtocolOfAnotherNotaOrADenialConfirmsNothing)
{
    NotaFiscal &nota = documentoAssinado();
    const QString genuina = SemDeclaracaoXML(nota.XMLAssinado());
    const QString chave = nota.NFe().infNFe.ID.mid(3);
    ASSERT_EQ(chave.size(), 44);
    // Another nota of the same issuer: number 4322 in place of 4321, its check digit left
    // as it was (only the protocol names it).
    QString outra = chave;
    outra.replace(25, 9, QStringLiteral("000004322"));
    ASSERT_NE(outra, chave);
    const auto protocolo = [](const QString &ch, int cStat, const QString &motivo) {
        return QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb>"
                              "<verAplic>SP_NFE_PL_009</verAplic><chNFe>%1</chNFe>"
                              "<dhRecbto>2024-05-02T14:31:00-03:00</dhRecbto>"
                              "<nProt>135240000012345</nProt><digVal>abc=</digVal>"
                              "<cStat>%2</cStat><xMotivo>%3</xMotivo></infProt></protNFe>")
            .arg(ch)
            .arg(cStat)
            .arg(motivo);
    };
    const auto processada = [&](const QString &prot) {
        return (QStringLiteral("<nfeProc versao=\"4.00\" "
                               "xmlns=\"http://www.portalfiscal.inf.br/nfe\">")
                + genuina + prot + QStringLiteral("</nfeProc>"))
            .toUtf8();
    };
    const struct
    {
        const char *caso;
        QString protocolo;
        QString diz;
    } recusados[] = {
        {"another nota's key", protocolo(outra, 100, "Autorizado o uso da NF-e"),
         "NF-e 4321: o protocolo 135240000012345 é de outra nota (chave " + outra + ")"},
        {"a denial", protocolo(chave, 302, "Uso Denegado"),
         "NF-e 4321: o protocolo 135240000012345 não autoriza o uso da nota: situação 302 - "
         "Uso Denegado"},
    };
    auto tela = abrirTela();
    for (const auto &r : recusados) {
        SCOPED_TRACE(r.caso);
        messages->clear();
        abrir(*tela, gravar("processada.xml", processada(r.protocolo)));
        EXPECT_TRUE(messages->contains("O protocolo de autorização que acompanha a NF-e não "
                                       "autoriza esta nota: a autorização não foi confirmada.\n"
                                       + r.diz))
            << mensagens().toStdString();
        const QString aviso = tela->lblAssinatura->text();
        EXPECT_TRUE(aviso.startsWith("ATENÇÃO: a autorização da nota NÃO foi confirmada: " + r.diz))
            << aviso.toStdString();
        EXPECT_FALSE(aviso.contains("conferida:")) << "never shown as confirmed";
        screenshotIfAsked(tela.get(), QStringLiteral("ImportaXMLNfe-protocolo-") + r.caso);
    }

    messages->clear();
    abrir(*tela, gravar("processada.xml",
                        processada(protocolo(chave, 100, "Autorizado o uso da NF-e"))));
    ASSERT_EQ(tela->cdsNFeItens->recordCount(), 3) << mensagens().toStdString();
    EXPECT_EQ(tela->lblAssinatura->text(),
              "Assinatura digital conferida: certificado ICP-Brasil de LOJA EXEMPLO LTDA "
              "(11.222.333/0001-81), válido na emissão da nota.");
}

// What is read is the tree whose signature was checked. Three forged files built from a genuine
// signed nota, each made so that a reader that reads names or text another way than the
// signature's check would show the forged item (9.999,00) as a confirmed nota: a forged infNFe
// with a prefix no declaration binds after the genuine one; a line break inside a processing
// instruction that ends it elsewhere once line breaks among the items are taken out; a forged
// nota whose element names differ from the genuine one's only in case. Each is refused, and
// the genuine nota is still confirmed.
TEST_F(ImportaXMLNfe, ANotaIsReadFromTheVeryTreeItsSignatureWasCheckedOn)
{
    const QString genuina = SemDeclaracaoXML(documentoAssinado().XMLAssinado());
    const QString forjada = SemDeclaracaoXML(documentoAssinadoCom(QString(), [](TNFe &n) {
        TProd &p = n.Det[2].Prod;
        p.xProd = QStringLiteral("PRODUTO FORJADO");
        p.vUnCom = 9999;
        p.vUnTrib = 9999;
        p.vProd = c(9999);
        n.Total.ICMSTot.vProd = c(10060);
        n.Total.ICMSTot.vNF = c(10055);
        n.pag[0].vPag = c(10055);
    }));
    ASSERT_TRUE(forjada.contains("<vProd>9999.00</vProd>"));
    const qsizetype ini = forjada.indexOf("<infNFe ");
    const qsizetype fim = forjada.indexOf("</infNFe>") + 9;
    const QString infForjado = forjada.mid(ini, fim - ini);
    const QString proc = QStringLiteral("<nfeProc versao=\"4.00\" "
                                        "xmlns=\"http://www.portalfiscal.inf.br/nfe\">");

    QString prefixoSemDeclaracao = genuina;
    prefixoSemDeclaracao.replace("</infNFe>",
                                 "</infNFe>" + QString(infForjado)
                                                   .replace("<infNFe ", "<x:infNFe ")
                                                   .replace("</infNFe>", "</x:infNFe>"));
    // For the check, the instruction runs up to the "?>" in the comment's opening; with the
    // item's line breaks taken out, it would end at once, the forged nota would be elements and
    // the genuine one a comment.
    const QString instrucao = proc + "<?p det nItem= ?\r\n>" + forjada + "<!-- ?>" + genuina
                              + "<?q --> ?></nfeProc>";
    QString caixa = forjada;
    caixa.replace("<NFe ", "<nfe ").replace("</NFe>", "</nfe>");
    caixa.replace("<infNFe ", "<INFNFE ").replace("</infNFe>", "</INFNFE>");
    const QString outraCaixa = proc + genuina + caixa + "</nfeProc>";

    const struct
    {
        const char *nome;
        QString arquivo;
        QStringList diz;
    } casos[] = {
        {"undeclared prefix", prefixoSemDeclaracao,
         {"Arquivo não pode ser lido!\nO XML da NF-e é inválido na linha 1, coluna ",
          "o prefixo \"x\" do elemento <x:infNFe> não foi declarado"}},
        {"line break in a processing instruction", instrucao,
         {"A assinatura digital do XML da NF-e está ausente ou não confere",
          "infNFe dentro de uma instrução de processamento"}},
        {"names in another case", outraCaixa,
         {"A assinatura digital do XML da NF-e está ausente ou não confere",
          "traz 2 elementos infNFe"}},
    };
    auto tela = abrirTela();
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        messages->clear();
        abrir(*tela, gravar("forjada.xml", caso.arquivo.toUtf8()));
        for (const QString &texto : caso.diz)
            EXPECT_TRUE(messages->contains(texto)) << mensagens().toStdString();
        EXPECT_TRUE(tela->cdsNFeItens->isEmpty());
        EXPECT_FALSE(tela->cdsNFeItens->locate("xProd", QStringLiteral("PRODUTO FORJADO")));
        EXPECT_FALSE(tela->lblAssinatura->isVisible());
        EXPECT_FALSE(tela->ac_inlcuirnovos->isEnabled());
    }

    messages->clear();
    abrir(*tela, gravar("genuina.xml", (proc + genuina + "</nfeProc>").toUtf8()));
    ASSERT_EQ(tela->cdsNFeItens->recordCount(), 3) << mensagens().toStdString();
    EXPECT_EQ(tela->lblAssinatura->text(),
              "Assinatura digital conferida: certificado ICP-Brasil de LOJA EXEMPLO LTDA "
              "(11.222.333/0001-81), válido na emissão da nota.");
    screenshotIfAsked(tela.get(), QStringLiteral("ImportaXMLNfe-genuina-conferida"));
}

// A file far larger than any file of real notas is refused before it is read, and so is a
// nota far larger than any real one; one of several notas is read with the progress shown in
// the wait window's gauge.
TEST_F(ImportaXMLNfe, AnOversizedFileIsRefusedUnreadAndSeveralNotasShowTheirProgress)
{
    auto tela = abrirTela();
    const QString grande = m_dir.filePath(QStringLiteral("grande.xml"));
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(200LL * 1024 * 1024)); // sparse: no disk is written
    }
    abrir(*tela, xmlAssinado());
    ASSERT_EQ(tela->cdsNFeItens->recordCount(), 3);
    messages->clear();
    abrir(*tela, grande);
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção... O arquivo grande.xml tem 200,0 MB, mais que os 32 MB que um "
                          "arquivo de NF-e pode ter. Ele não será lido."});
    EXPECT_TRUE(tela->cdsNFeItens->isEmpty());
    EXPECT_EQ(tela->TucaNFe().NotasFiscais().Count(), 0);
    QFile::remove(grande);

    // A nota of 1.2 MB after a real one: no real NF-e comes near it.
    const QByteArray real = documentoAssinado().XMLAssinado().toUtf8();
    const QByteArray enorme = "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/"
                              "nfe\"><!--" + QByteArray(1200 * 1024, 'x') + "-->"
                              + SemDeclaracaoXML(QString::fromUtf8(real)).toUtf8() + "</nfeProc>";
    abrir(*tela, xmlAssinado());
    messages->clear();
    abrir(*tela, gravar("nota-enorme.xml", real + "\n" + enorme));
    ASSERT_EQ(messages->texts().size(), 1) << mensagens().toStdString();
    EXPECT_TRUE(messages->texts()[0].startsWith("Atenção... O arquivo nota-enorme.xml traz uma nota "
                                                "(a 2ª do arquivo) de 1.2"))
        << mensagens().toStdString();
    EXPECT_TRUE(messages->texts()[0].endsWith(" KB, mais que os 1024 KB que uma NF-e pode ter. O "
                                              "arquivo não será importado."))
        << mensagens().toStdString();
    EXPECT_TRUE(tela->cdsNFeItens->isEmpty());
    EXPECT_EQ(tela->TucaNFe().NotasFiscais().Count(), 0);

    // Three notas of the supplier in one file, each with its own number.
    QByteArray varias;
    for (int numero : {4321, 4322, 4323})
        varias += documentoAssinado([numero](TNFe &n) { n.Ide.nNF = numero; }).XMLAssinado().toUtf8() + "\n";
    struct Janela
    {
        int passos;
        QString inicio;
        int feito = 0;
        QString texto{};
    };
    auto janelas = std::make_shared<QList<Janela>>();
    struct Gravadora : UserFeedback::Window
    {
        std::shared_ptr<QList<Janela>> lista;
        qsizetype i;
        void setText(const QString &t, const QString &) override { (*lista)[i].texto = t; }
        void setProgress(int v) override { (*lista)[i].feito = v; }
        int progress() const override { return lista->at(i).feito; }
        void refresh(UserFeedback::Events) override {}
    };
    const auto anterior = UserFeedback::setWindowFactory([janelas](const UserFeedback::WindowLook &look) {
        janelas->append({look.steps, look.text});
        auto w = std::make_unique<Gravadora>();
        w->lista = janelas;
        w->i = janelas->size() - 1;
        return std::unique_ptr<UserFeedback::Window>(std::move(w));
    });
    messages->clear();
    abrir(*tela, gravar("varias.xml", varias));
    UserFeedback::setWindowFactory(anterior);
    EXPECT_EQ(tela->edtQtdeNotas->text(), "3") << mensagens().toStdString();
    EXPECT_EQ(tela->cdsNotasFiscaisEmitentes->recordCount(), 3);
    EXPECT_EQ(tela->lblAssinatura->text(),
              "Assinaturas digitais conferidas: as 3 notas foram assinadas com certificados "
              "ICP-Brasil dos seus emitentes, válidos na emissão.");
    // Reading, checking, the headers and the items: each with its gauge run to the end.
    QStringList etapas;
    for (const Janela &j : *janelas) {
        if (j.passos <= 0)
            continue;
        etapas << j.inicio;
        EXPECT_EQ(j.feito, j.passos) << j.inicio.toStdString();
    }
    EXPECT_EQ(etapas, (QStringList{"Aguarde...Lendo as notas do arquivo...",
                                   "Aguarde...Conferindo a assinatura da NF-e ",
                                   "Aguarde...Inserindo Notas Fiscais do XML...",
                                   "Aguarde...Inserindo Itens Produto do XML..."}));
}

// The document in the TXT layout (unsigned by nature) is read and imported alike.
TEST_F(ImportaXMLNfe, TxtLayoutImportsAlike)
{
    NotaFiscal &nota = documentoAssinado();
    const QString txt = m_dir.filePath(QStringLiteral("fornecedor.txt"));
    ASSERT_TRUE(nota.GravarTXT(txt));
    ASSERT_TRUE(QFile::exists(txt));

    auto tela = abrirTela();
    abrir(*tela, txt);
    ASSERT_EQ(tela->cdsNFeItens->recordCount(), 3) << mensagens().toStdString();
    EXPECT_EQ(tela->cdsNotasFiscaisEmitentes->fieldByName("nNF")->asString(), "4321");
    // Nothing vouches for a TXT file, and the screen says so.
    EXPECT_TRUE(tela->lblAssinatura->isVisible());
    EXPECT_TRUE(tela->lblAssinatura->text().startsWith("Arquivo TXT: não traz assinatura digital"));
    EXPECT_EQ(tela->edtQtdeTotalItens->text(), "8,0000");
    UserInput::chooseKey(tela->cbMarca, 1);
    incluirAtualizarImportar(*tela);
    const int idNota = tela->nIdNotaImportada;
    ASSERT_GT(idNota, 0) << mensagens().toStdString();
    EXPECT_EQ(count("NOTAFISCAL_ITEM", QStringLiteral("ID_NOTAFISCAL = %1").arg(idNota)), 3);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DI", QStringLiteral("ID_NOTAFISCAL = %1").arg(idNota)), 2);
    EXPECT_EQ(count("NF_ITEM_DI_ADICAO"), 6);
    EXPECT_EQ(scalar("select VALOR_TOTAL_NOTA from NOTAFISCAL where ID = :pa0", {idNota}).toDouble(), 86);
}

// Many suppliers leave out the moment the goods left (the document does not require it): such
// a document is imported all the same, the nota's exit time taken from the document's issue,
// and the supplier the file creates carries the issuer's state registration.
TEST_F(ImportaXMLNfe, ADocumentWithoutTheExitMomentImportsWithTheIssuersStateRegistration)
{
    NotaFiscal &nota = documentoAssinado([](TNFe &n) { n.Ide.dSaiEnt = QDateTime(); });
    ASSERT_FALSE(nota.XMLAssinado().contains(QStringLiteral("<dhSaiEnt>")));
    auto tela = abrirTela();
    abrir(*tela, gravar("sem-saida.xml", nota.XMLAssinado().toUtf8()));
    ASSERT_EQ(tela->cdsNFeItens->recordCount(), 3) << mensagens().toStdString();
    UserInput::chooseKey(tela->cbMarca, 1);
    incluirAtualizarImportar(*tela);
    const int idNota = tela->nIdNotaImportada;
    ASSERT_GT(idNota, 0) << mensagens().toStdString();
    EXPECT_FALSE(messages->contains("Erro SQL")) << mensagens().toStdString();
    EXPECT_EQ(scalar("select HORA_ENTRADA_SAIDA from NOTAFISCAL where ID = :pa0", {idNota}).toTime(),
              QTime(14, 30));
    EXPECT_EQ(scalar("select INSESTADUAL from FORNECEDOR where CNPJ = :pa0", {kCnpjFornecedor})
                  .toString()
                  .trimmed(),
              "110042490114");
}

// Editing in the grid: a new quantity keeps the item's total and changes its unit value in the
// grid and in the document; de-para rows may not exceed the item and mark it once they cover
// it; the brand "Aplicar" gives every item the brand shown beside it.
TEST_F(ImportaXMLNfe, GridEditsDeParaLimitsAndBrandForAllItems)
{
    auto tela = abrirTela();
    abrir(*tela, xmlAssinado());
    ClientDataSet *itens = tela->cdsNFeItens;
    itens->setRecNo(1);
    itens->edit();
    itens->fieldByName("qCom")->setAsFloat(12);
    itens->post();
    EXPECT_DOUBLE_EQ(itens->fieldByName("vUnCom")->asFloat(), 21.0 / 12);
    const TProd &prod = tela->TucaNFe().NotasFiscais()[0].NFe().Det[0].Prod;
    EXPECT_DOUBLE_EQ(prod.qCom.toDouble(), 12);
    EXPECT_DOUBLE_EQ(prod.vUnCom, 21.0 / 12);
    EXPECT_DOUBLE_EQ(prod.vProd.toDouble(), 21);

    // The item of 5: 4 and 1 cover it; a third row of any quantity is refused.
    dePara(*tela, 2, {{"X-1", "Primeiro", "4"}});
    EXPECT_TRUE(itens->fieldByName("xDePara")->asString().isEmpty());
    if (!tela->chkManterDados->isChecked())
        UserInput::press(tela->chkManterDados, Qt::Key_Space);
    dePara(*tela, 2, {{"X-2", "Segundo", "1,5"}});
    EXPECT_TRUE(messages->contains("Quantidade informada nos novos itens não pode ser superior a "
                                   "quantidade do item do xml!"));
    messages->clear();
    dePara(*tela, 2, {{"X-2", "Segundo", "1"}});
    EXPECT_EQ(itens->fieldByName("xDePara")->asString(), "S");
    EXPECT_EQ(tela->edtRefFabricante->text(), "X-2"); // kept as asked
    dePara(*tela, 2, {{"X-3", "Terceiro", "0,5"}});
    EXPECT_TRUE(messages->contains("Quantidade informada nos novos itens não pode ser superior a "
                                   "quantidade do item do xml!"));
    EXPECT_EQ(invoicingData().cdsItemDePara->recordCount(), 2);
    messages->clear();
    UserInput::type(tela->edtRefFabricante, QString());
    UserInput::clickOn(tela->btnGravarItem);
    // Where the reference is set is said with it.
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].startsWith("Campo Ref. do Fabricante não pode ser nulo!"));
    EXPECT_TRUE(messages->texts()[0].contains("\"Ref. Fabricante\" do seu cadastro"));
    // A quantity that is no number is refused as the box is left, which gets back its own.
    messages->clear();
    const QString antes = tela->edtQuantidade->text();
    UserInput::typeAndLeave(tela->edtQuantidade, "a.b");
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção...\nO valor informado em \"Quantidade\" não é um número válido: a.b"});
    EXPECT_EQ(tela->edtQuantidade->text(), antes);
    UserInput::clickOn(tela->btnVoltar);
    EXPECT_FALSE(tela->pnlDePara->isVisible());
    EXPECT_TRUE(tela->lblDePara->isVisible());

    UserInput::chooseKey(tela->cbMarca, 2);
    UserInput::clickOn(tela->btnAplicarMarca);
    for (itens->first(); !itens->eof(); itens->next())
        EXPECT_EQ(itens->fieldByName("ID")->asInteger(), 2);
}

// With TROCAR_EIMTENTE "sim" the supplier lookup opens after the load; the supplier chosen
// there is the nota's, and a registry row without CNPJ or CPF is never taken.
TEST_F(ImportaXMLNfe, IssuerSwitchChoosesTheNotasSupplier)
{
    IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
    ini.writeString(QStringLiteral("ImportaXML"), QStringLiteral("TROCAR_EIMTENTE"), QStringLiteral("sim"));
    ASSERT_TRUE(ini.save());
    db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                 "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, UF, "
                 "INSESTADUAL, CNPJ, CPF, DEPOSITANTE) values (30, 0, 'MATRIZ', 'MATRIZ LTDA', 'J', 0, 0, 0, 1, "
                 "3550308, 'SP', '123', '12.345.678/0001-95', '', 'N')");
    db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                 "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, UF, "
                 "INSESTADUAL, CNPJ, CPF, DEPOSITANTE) values (31, 0, 'SEM DOC', 'SEM DOCUMENTO', 'J', 0, 0, 0, 1, "
                 "3550308, 'SP', '', '', '', 'N')");
    QString procura = "MATRIZ";
    int consultas = 0;
    aoDialogo = [&](QDialog *d) -> int {
        if (auto *c = qobject_cast<TfConsultaFornecedor *>(d)) {
            ++consultas;
            c->show();
            UserInput::choose(c->cbxCampos, QStringLiteral("Nome Fantasia"));
            UserInput::choose(c->cboxTipoConsulta, 0);
            return UserInput::searchAndPick(c, procura);
        }
        return -1;
    };
    auto tela = abrirTela();
    const QString xml = xmlAssinado();
    abrir(*tela, xml);
    EXPECT_EQ(consultas, 1);
    ClientDataSet *emitente = tela->cdsNotasFiscaisEmitentes;
    EXPECT_EQ(emitente->fieldByName("xNome")->asString(), "MATRIZ LTDA");
    EXPECT_EQ(emitente->fieldByName("CNPJ")->asString(), "12.345.678/0001-95");
    EXPECT_EQ(tela->TucaNFe().NotasFiscais()[0].NFe().Emit.CNPJCPF, "11222333000181"); // the file stays

    UserInput::chooseKey(tela->cbMarca, 1);
    incluirAtualizarImportar(*tela);
    ASSERT_GT(tela->nIdNotaImportada, 0) << mensagens().toStdString();
    EXPECT_EQ(scalar("select ID_FORNECEDOR from NOTAFISCAL where ID = :pa0", {tela->nIdNotaImportada}).toInt(), 30);
    EXPECT_EQ(count("FORNECEDOR", "CNPJ = '" + kCnpjFornecedor + "'"), 0); // no one created for the issuer
    EXPECT_EQ(count("PRODUTO_FORNECEDOR", "ID_FORNECEDOR = 30"), 3);

    procura = "SEM DOC";
    messages->clear();
    UserInput::clickLink(tela->lblTrocarEmitente);
    EXPECT_TRUE(messages->contains("Fornecedor não encontrado! O processo será abortado"));
    EXPECT_EQ(emitente->fieldByName("xNome")->asString(), "MATRIZ LTDA");
}

// From the sale screen: the same screen imports the document as a sale of type "C", its
// issuer registered once as a customer.
TEST_F(ImportaXMLNfe, SaleScreenImportsTheDocumentAsASale)
{
    const QString xml = xmlAssinado();
    auto venda = openScreen("C");
    bool aberta = false;
    aoDialogo = [&](QDialog *d) -> int {
        auto *tela = qobject_cast<TfrmImportaXMLNfe *>(d);
        if (!tela)
            return -1;
        aberta = true;
        EXPECT_EQ(tela->sTipoNota, "C");
        tela->show();
        // Opened modally, the dialog is the window the keys go to.
        QApplication::setActiveWindow(tela);
        abrir(*tela, xml);
        UserInput::chooseKey(tela->cbMarca, 1);
        incluirAtualizarImportar(*tela);
        return int(QDialog::Accepted);
    };
    UserInput::chooseInButtonMenu(venda->tbtnExpImp, venda->ImportarXMLNFe1);
    ASSERT_TRUE(aberta);
    EXPECT_EQ(count("CUPOMFISCAL", "NUMERO = '000004321' and TIPO_OPERACAO = 'C'"), 1)
        << mensagens().toStdString();
    EXPECT_EQ(count("CLIENTE", "CNPJ = '" + kCnpjFornecedor + "'"), 1);
    EXPECT_EQ(count("CUPOMITEM", "IDCUPOM = (select IDCUPOM from CUPOMFISCAL where NUMERO = '000004321')"), 3);
}
