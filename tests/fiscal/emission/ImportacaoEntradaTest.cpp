// Goods brought in from abroad: the entry nota typed through the nota screen with its import
// declaration, its taxes worked out as the law computes the ICMS of goods cleared at customs,
// and its NF-e sent to the fake tax authority.

#include "fiscal/emission/EmissionFixture.h"

#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "fiscal/invoicing/nota/NotaFiscalItemCalculo.h"
#include "platform/ui/DataGrid.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "../NFeDocumentos.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// The ICMS of goods cleared at customs, by hand: the base is the customs value with the import
// tax, the IPI, the IOF, PIS and COFINS on imports, the customs expenses and the ICMS itself.
TEST(ImportacaoCalculo, TheIcmsBaseHoldsTheImportTaxesTheExpensesAndItself)
{
    struct Caso
    {
        const char *nome;
        ImportacaoItem item;
        double pis, cofins, base, icms;
    };
    auto item = [](double valor, double ii, double ipi, double despesas, double aliquota,
                   double reducao = 0, double iof = 0) {
        ImportacaoItem i;
        i.valorAduaneiro = valor;
        i.valorII = ii;
        i.valorIPI = ipi;
        i.despesasAduaneiras = despesas;
        i.iof = iof;
        i.aliqPis = 2.10;
        i.aliqCofins = 9.65;
        i.aliqICMS = aliquota;
        i.reducao = reducao;
        return i;
    };
    const Caso casos[] = {
        // 600 + II 84 + IPI 68,40 + PIS 12,60 + COFINS 57,90 + expenses 178,32 = 1.001,22;
        // / 0,82 = 1.221,00; 18 % = 219,78.
        {"first addition", item(600, 84, 68.40, 178.32, 18), 12.60, 57.90, 1221.00, 219.78},
        // PIS 2,10 % of 314,33 = 6,60093 = 6,60; COFINS 9,65 % = 30,332845 = 30,33;
        // 314,33 + 44,01 + 35,83 + 6,60 + 30,33 + 93,41 = 524,51; / 0,82 = 639,6463 = 639,65;
        // 18 % = 115,137 = 115,14.
        {"second addition", item(314.33, 44.01, 35.83, 93.41, 18), 6.60, 30.33, 639.65, 115.14},
        // The IOF of the exchange is in the base too: 1.001,22 + 10 = 1.011,22 / 0,82 =
        // 1.233,1951 = 1.233,20; 18 % = 221,976 = 221,98.
        {"with IOF", item(600, 84, 68.40, 178.32, 18, 0, 10), 12.60, 57.90, 1233.20, 221.98},
        // A base reduced to 66,67 % of 18 %: effective 12 %; 1.001,22 / 0,88 = 1.137,75;
        // reduced 1.137,75 x 12 / 18 = 758,50; 18 % = 136,53 (12 % of the full base).
        {"reduced base", item(600, 84, 68.40, 178.32, 18, 66.67), 12.60, 57.90, 758.50, 136.53},
        // Without a rate there is no ICMS inside the base.
        {"no ICMS rate", item(600, 84, 68.40, 178.32, 0), 12.60, 57.90, 1001.22, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const ImpostosImportacao v = CalcularImportacao(c.item);
        EXPECT_NEAR(v.pis, c.pis, 1e-9);
        EXPECT_NEAR(v.cofins, c.cofins, 1e-9);
        EXPECT_NEAR(v.base, c.base, 1e-9);
        EXPECT_NEAR(v.icms, c.icms, 1e-9);
    }
}

namespace {

const QDate kDiaImportacao(2019, 8, 10);
constexpr int kExportador = 12;
constexpr int kImportacao = 41;

// One addition of the declaration as the clerk types it from the document, and what the
// item's NF-e carries, worked out by hand.
struct Adicao
{
    const char *codbar, *preco;
    const char *despesasDigitadas; // typed with the item
    const char *despesas;          // after the clerk's correction, when they differ
    int adicao;
    // expected, in the XML
    const char *vProd, *vII, *vBCIPI, *vIPI, *vPIS, *vCOFINS, *vBC, *vICMS;
};

} // namespace

class ImportacaoEntrada : public EmissionTest
{
protected:
    void SetUp() override
    {
        EmissionTest::SetUp();
        config.set([this](IssuerConfigurationForTest::Registro &r) {
            r.Emit_Usar_NFe_Direto = QStringLiteral("S");
            r.Emit_TipoRegime = QStringLiteral("R");
            m_emissor = r;
        });
        setting("SERIE_NFE_PRINCIPAL_EMPRESA", "1");
        setting("FORMA_EMITIR_NFE", 1);
        setting("FORMA_VISUALIZAR_PREDANFE", 1);
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString(QStringLiteral("NFe"), QStringLiteral("DiretorioNFe"), m_dir.path());
        ASSERT_TRUE(ini.save());
        db().execute("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL')");
        // An exporter abroad: no Brazilian document, no CEP, the municipality "EXTERIOR".
        db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                     "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, CNPJ, "
                     "INSESTADUAL, ENDERECO, ENDERECONUM, BAIRRO, UF, FONE1, DEPOSITANTE) values (:pa0, 0, "
                     "'TEXTILES DEL PLATA', 'TEXTILES DEL PLATA SA', 'J', 0, 0, 0, 2, -1, '', '', "
                     "'AVENIDA CORRIENTES', '1234', 'SAN NICOLAS', 'EX', '541143214321', 'N')",
                     {kExportador});
        m_segundo = DMServer->GenID("Produto");
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, ID_TIPOPRODUTO, "
                     "ID_CFOP, ATIVO, SERVICO, PRVENDA, ID_UNIDADEMEDIDA) values (:pa0, '7890000000024', "
                     "'BERMUDA', 'BERMUDA', 1, 1, 1, 1, 1, 0, 1, '5.102', 'S', 'N', 80, 59)",
                     {m_segundo});
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, "
                     "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, :pa0, 0, 40, 45, 80, 1, 1, 'S')",
                     {m_segundo});
        for (int produto : {m_product, m_segundo})
            db().execute("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (:pa0, :pa1)",
                         {produto, kExportador});
        // The entry nota, begun with a domestic purchase's CFOP and without number.
        db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                     "ID_USUARIO, SERIE, STATUS_NOTA, NFE_SITUACAO, TIPO_OPERACAO, DATA_EMISSAO, "
                     "DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, "
                     "FRETE_POR_CONTA, TIPO_NOTA, REGIME_SIMPLES, INDICADOR_FORMA_PAGAMENTO, NUM_ORCAMENTO, "
                     "XMLNFEGERADO, XMLNFEENVIADO, IDCUPOM) values (:pa0, 1, :pa1, '1.102', 0, 7, '1', 'E', "
                     "'E', 'E', :pa2, :pa2, '14:30:00', 0, 0, '9', '1', 'N', '0', 0, 'N', 'N', 0)",
                     {kImportacao, kExportador, kDiaImportacao});
        onDialog = [this](QDialog *d) { return janela(d); };
    }

    std::unique_ptr<TfNotaFiscal> tela()
    {
        auto form = std::make_unique<TfNotaFiscal>(nullptr, QStringLiteral("Entrada"));
        form->setNameMenuAction(QStringLiteral("ac_mov_nfentrada"));
        form->resize(1366, 768);
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        config.set([this](IssuerConfigurationForTest::Registro &r) { r = m_emissor; });
        UserInput::typeDate(form->dtpInicio, kDiaImportacao);
        UserInput::typeDate(form->dtpFinal, kDiaImportacao);
        UserInput::clickOn(form->bbLocalizar);
        EXPECT_TRUE(invoicingData().cdsNotaFiscalRel_Resumido->locate("ID", kImportacao));
        return form;
    }

    int janela(QDialog *d)
    {
        auto *j = qobject_cast<TfProgresso_NFe_NFCe *>(d);
        if (!j)
            return -1;
        ++abertas;
        j->Aguardar = [](int) {};
        prepararComponente(*j);
        executar(*j);
        memo = j->MemoInfo->toPlainText();
        return int(QDialog::Accepted);
    }

    // Scans the barcode and types the addition's values box by box, the import page's with
    // them (the rates of PIS and COFINS on imports stay from one item to the next); the ICMS
    // rate and the reduction come last, leaving the reduction takes the focus to "Gravar
    // Item".
    void digitar(TfNotaFiscal &form, const Adicao &a, bool primeiro)
    {
        UserInput::clickTab(form.pgcItens, form.tbsIncluirItem);
        UserInput::scan(form.EdtCodigoBarra, QString::fromLatin1(a.codbar));
        ASSERT_EQ(form.editItemQuantidade->text(), "1") << messages->texts().join("|").toStdString();
        UserInput::typeAndLeave(form.editItemValorItem, QString::fromLatin1(a.preco));
        UserInput::typeAndLeave(form.editItemCST, "000");
        UserInput::typeAndLeave(form.edtItemCST_IPI, "00"); // an entry with the IPI's credit
        UserInput::typeAndLeave(form.editItemNCM, "61091000");
        UserInput::typeAndLeave(form.editItemAliqIPI, "10");
        UserInput::typeAndLeave(form.edtTaxaII, "14");
        UserInput::clickTab(form.pgcItens, form.tbsImpostoImportacao);
        UserInput::typeAndLeave(form.DBEditValorAduaneiras, QString::fromLatin1(a.despesasDigitadas));
        if (primeiro) {
            UserInput::typeAndLeave(form.edtAliqPISImportacao, "2,10");
            UserInput::typeAndLeave(form.edtAliqCOFINSImportacao, "9,65");
        }
        UserInput::clickTab(form.pgcItens, form.tbsIncluirItem);
        UserInput::typeAndLeave(form.editItemAliqICMS, "18");
        UserInput::typeAndLeave(form.edtRedBaseCalcICMS, "0");
        UserInput::clickOn(form.btGravarItem);
    }

    // The item's declaration and its addition, on the declarations page.
    void declarar(TfNotaFiscal &form, int item, int adicao)
    {
        ClientDataSet *itens = invoicingData().cdsNotaFiscalItemRel;
        ASSERT_TRUE(itens->locate("ID", item));
        UserInput::clickCell(form.GridItens, itens->recNo() - 1, 0);
        UserInput::clickTab(form.PaginaExtra, form.tbsDeclaracaoImportacao);
        UserInput::clickButtonOf(&form, form.ac_subIncluir);
        UserInput::type(form.edtNumDI, "19/1234567-8");
        UserInput::typeDate(form.dtpDataRegistro, QDate(2019, 8, 5));
        UserInput::type(form.edtCodExportador, "SZP-001");
        UserInput::choose(form.cbUFDesembaraco, QStringLiteral("SP"));
        UserInput::type(form.edtLocalDesembaraco, "PORTO DE SANTOS");
        UserInput::typeDate(form.dtpDataDesembaraco, QDate(2019, 8, 8));
        UserInput::choose(form.cbViaTransp, 0); // maritime, with its AFRMM
        UserInput::type(form.edtValorAFRMM, "25,00");
        UserInput::choose(form.cbIntermedio, 0);
        UserInput::clickButtonOf(&form, form.ac_subsalvar);
        UserInput::clickButtonOf(&form, form.ac_Adic_Incluir);
        UserInput::type(form.edtNumAdicao, QString::number(adicao));
        UserInput::type(form.edtSeqAdicao, "1");
        UserInput::type(form.edtCodFabricante, "FAB-77");
        UserInput::clickButtonOf(&form, form.ac_adic_Save);
        UserInput::clickTab(form.PaginaExtra, form.tshCadastroExtra);
    }

    QString daNota(const char *coluna)
    {
        return scalar(QStringLiteral("select %1 from NOTAFISCAL where ID = :pa0").arg(QLatin1String(coluna)),
                      {kImportacao})
            .toString()
            .trimmed();
    }
    double doItem(int item, const char *coluna)
    {
        return scalar(QStringLiteral("select %1 from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0 and ID = :pa1")
                          .arg(QLatin1String(coluna)),
                      {kImportacao, item})
            .toDouble();
    }

    int m_segundo = 0;
    int abertas = 0;
    QString memo;
};

// One declaration of two additions: 600,00 and 314,33 of customs value, import tax 14 %, IPI
// 10 % on the value with the import tax, PIS 2,10 % and COFINS 9,65 % on the value, and
// 271,73 of customs expenses shared by value (600 / 914,33 of it is 178,32; the rest 93,41).
// The second's expenses are typed wrong and corrected on the import page. The nota's ICMS
// base is 1.860,65 and its ICMS 334,92, as the law computes them; the authority takes the
// document, which carries the declaration as it was typed.
TEST_F(ImportacaoEntrada, AnImportEntryCarriesTheTaxesTheLawComputesAndTheDeclarationAsTyped)
{
    const Adicao adicoes[] = {
        // II 14 % of 600 = 84,00; IPI 10 % of 684,00 = 68,40; PIS 12,60; COFINS 57,90;
        // base (600 + 84 + 68,40 + 12,60 + 57,90 + 178,32) / 0,82 = 1.221,00; ICMS 219,78.
        {"7890000000017", "600,00", "178,32", "178,32", 1, "600.00", "84.00", "684.00", "68.40", "12.60", "57.90",
         "1221.00", "219.78"},
        // II 14 % of 314,33 = 44,0062 = 44,01; IPI 10 % of 358,34 = 35,834 = 35,83; PIS 6,60;
        // COFINS 30,33; base 524,51 / 0,82 = 639,65; ICMS 115,14.
        {"7890000000024", "314,33", "39,41", "93,41", 2, "314.33", "44.01", "358.34", "35.83", "6.60", "30.33",
         "639.65", "115.14"},
    };

    auto form = tela();
    UserInput::pressOnScreen(form.get(), Qt::Key_F2);
    ASSERT_TRUE(invoicingData().cdsNotaFiscal->isEditing()) << messages->texts().join("|").toStdString();
    // The exporter chosen again in the header makes the nota an import of goods for resale.
    UserInput::scan(form->DBEditIDFornecedor, QString::number(kExportador));
    EXPECT_EQ(invoicingData().cdsNotaFiscal->fieldByName("ID_CFOP")->asString().trimmed(), "3.102");
    ASSERT_TRUE(form->pgcItens->isTabVisible(form->pgcItens->indexOf(form->tbsImpostoImportacao)));

    bool primeiro = true;
    for (const Adicao &a : adicoes) {
        digitar(*form, a, primeiro);
        primeiro = false;
    }
    ASSERT_EQ(count("NOTAFISCAL_ITEM", QStringLiteral("ID_NOTAFISCAL = %1").arg(kImportacao)), 2)
        << messages->texts().join("|").toStdString();
    // The second item's expenses, corrected on the import page: its ICMS follows.
    // (314,33 + 44,01 + 35,83 + 6,60 + 30,33 + 39,41) / 0,82 = 470,51 / 0,82 = 573,79.
    EXPECT_DOUBLE_EQ(doItem(2, "BASE_ICMS"), 573.79);
    ClientDataSet *itens = invoicingData().cdsNotaFiscalItemRel;
    ASSERT_TRUE(itens->locate("ID", 2));
    UserInput::clickCell(form->GridItens, itens->recNo() - 1, 0);
    UserInput::clickTab(form->pgcItens, form->tbsImpostoImportacao);
    EXPECT_EQ(form->DBEditValorAduaneiras->text(), "39,41");
    UserInput::typeAndLeave(form->DBEditValorAduaneiras, "93,41");
    UserInput::clickOn(form->BitBtn4);
    EXPECT_DOUBLE_EQ(doItem(2, "VALOR_ADUANEIRAS"), 93.41);
    EXPECT_DOUBLE_EQ(doItem(2, "BASE_ICMS"), 639.65);
    EXPECT_DOUBLE_EQ(doItem(2, "VALOR_ICMS"), 115.14);
    // The nota's: 1.221,00 + 639,65 = 1.860,65 and 219,78 + 115,14 = 334,92; PIS 12,60 +
    // 6,60 = 19,20; COFINS 57,90 + 30,33 = 88,23.
    EXPECT_DOUBLE_EQ(daNota("BASE_CALC_ICMS").toDouble(), 1860.65) << messages->texts().join("|").toStdString();
    EXPECT_DOUBLE_EQ(daNota("VALOR_ICMS").toDouble(), 334.92);
    EXPECT_DOUBLE_EQ(daNota("VALOR_PIS").toDouble(), 19.20);
    EXPECT_DOUBLE_EQ(daNota("VALOR_COFINS").toDouble(), 88.23);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("|").toStdString();
    screenshotIfAsked(form.get(), "NotaFiscal_importacao_impostos");

    for (const Adicao &a : adicoes)
        declarar(*form, a.adicao, a.adicao);
    ASSERT_EQ(count("NOTAFISCAL_ITEM_DI", "NUM_DI = '19/1234567-8' and COD_EXPORTADOR = 'SZP-001'"), 2)
        << messages->texts().join("|").toStdString();
    ASSERT_EQ(count("NF_ITEM_DI_ADICAO"), 2);
    UserInput::clickOn(form->tbtnSalvar);
    form.reset();

    // Closed as the closing leaves it (its stock and payables are another story), then sent.
    db().execute("update NOTAFISCAL set STATUS_NOTA = 'V' where ID = :pa0", {kImportacao});
    const QString k = chaveDaNota(55, 1);
    autorizarEmLote(k);
    form = tela();
    UserInput::pressOnScreen(form.get(), Qt::Key_F4);
    UserInput::clickOnItsTab(form->sbEmitirNFe);
    ASSERT_EQ(abertas, 1) << messages->texts().join("|").toStdString();
    ASSERT_EQ(daNota("NFE_SITUACAO"), "A") << memo.toStdString() << messages->texts().join("|").toStdString();
    // Neither a place of shipment out of the country nor the exporter's document was asked.
    EXPECT_FALSE(memo.contains("Embarque")) << memo.toStdString();
    EXPECT_FALSE(memo.contains("Estrangeiro"));

    const auto pedidos = sefaz.received(QStringLiteral("NfeAutorizacao"));
    ASSERT_EQ(pedidos.size(), 1);
    const QString enviado = QString::fromUtf8(pedidos.first().body);
    EXPECT_TRUE(enviado.contains("<tpNF>0</tpNF>"));
    EXPECT_TRUE(enviado.contains("<idDest>3</idDest>"));
    EXPECT_FALSE(enviado.contains("<exporta>"));
    const QStringList itensXml = enviado.split(QStringLiteral("<det nItem="));
    ASSERT_EQ(itensXml.size(), 3);
    for (const Adicao &a : adicoes) {
        SCOPED_TRACE(a.adicao);
        const QString det = itensXml.at(a.adicao);
        // A tag's text inside a group of the item.
        auto no = [&det](const char *grupo, const char *tag) {
            const QString g = nfe_teste::entre(det, QStringLiteral("<%1>").arg(QLatin1String(grupo)),
                                               QStringLiteral("</%1>").arg(QLatin1String(grupo)));
            return nfe_teste::entre(g, QStringLiteral("<%1>").arg(QLatin1String(tag)),
                                    QStringLiteral("</%1>").arg(QLatin1String(tag)));
        };
        auto taxa = [&](const char *grupo, const char *tag) { return no(grupo, tag).toDouble(); };
        EXPECT_EQ(no("prod", "CFOP"), "3102");
        EXPECT_EQ(no("prod", "vProd"), a.vProd);
        EXPECT_EQ(no("DI", "nDI"), "19/1234567-8");
        EXPECT_EQ(no("DI", "dDI"), "2019-08-05");
        EXPECT_EQ(no("DI", "cExportador"), "SZP-001");
        EXPECT_EQ(no("adi", "nAdicao"), QString::number(a.adicao));
        EXPECT_EQ(no("ICMS00", "orig"), "1");
        EXPECT_EQ(no("ICMS00", "vBC"), a.vBC);
        EXPECT_EQ(taxa("ICMS00", "pICMS"), 18);
        EXPECT_EQ(no("ICMS00", "vICMS"), a.vICMS);
        EXPECT_EQ(no("IPITrib", "vBC"), a.vBCIPI);
        EXPECT_EQ(taxa("IPITrib", "pIPI"), 10);
        EXPECT_EQ(no("IPITrib", "vIPI"), a.vIPI);
        EXPECT_EQ(no("II", "vBC"), a.vProd);
        EXPECT_EQ(no("II", "vDespAdu"), QString::fromLatin1(a.despesas).replace(QLatin1Char(','), QLatin1Char('.')));
        EXPECT_EQ(no("II", "vII"), a.vII);
        EXPECT_EQ(no("II", "vIOF"), "0.00");
        EXPECT_EQ(no("PIS", "vBC"), a.vProd);
        EXPECT_EQ(taxa("PIS", "pPIS"), 2.1);
        EXPECT_EQ(no("PIS", "vPIS"), a.vPIS);
        EXPECT_EQ(no("COFINS", "vBC"), a.vProd);
        EXPECT_EQ(taxa("COFINS", "pCOFINS"), 9.65);
        EXPECT_EQ(no("COFINS", "vCOFINS"), a.vCOFINS);
    }
    const QString totais = nfe_teste::entre(enviado, "<ICMSTot>", "</ICMSTot>");
    for (const char *total : {"<vBC>1860.65</vBC><vICMS>334.92</vICMS>", "<vProd>914.33</vProd>",
                              "<vII>128.01</vII><vIPI>104.23</vIPI>", "<vPIS>19.20</vPIS><vCOFINS>88.23</vCOFINS>"})
        EXPECT_TRUE(totais.contains(QString::fromLatin1(total))) << total << "\n" << totais.toStdString();

    const QString proc = lerArquivo(pastaXml() + "/NFe/Autorizada/" + k + "-procNFe.xml");
    EXPECT_EQ(nfe_teste::problemasXml(
                  proc, QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/schemas/nfe-4.00/procNFe_v4.00.xsd")),
              QString());
    EXPECT_TRUE(sefaz.documentFindings().isEmpty()) << sefaz.documentFindings().join('\n').toStdString();
}

// The contingency sends the same document as the emission: an import sent to São Paulo's
// contingency service carries its declaration too.
TEST_F(ImportacaoEntrada, TheContingencySendsTheImportWithItsDeclaration)
{
    db().execute("update NOTAFISCAL set ID_CFOP = '3.102', STATUS_NOTA = 'V', VALOR_TOTAL_PRODUTOS = 600, "
                 "VALOR_TOTAL_NOTA = 752.40, BASE_CALC_ICMS = 1221, VALOR_ICMS = 219.78 where ID = :pa0",
                 {kImportacao});
    // The first addition of the test above, as the item save stores it.
    db().execute("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, "
                 "VALOR_DESCONTO, VALOR_TOTAL, CST, CST_IPI, NCM, TAXA_ICMS, BASE_ICMS, VALOR_ICMS, TAXA_IPI, "
                 "VALOR_IPI, BASE_IMPOSTO_IMPORT, VALOR_IMPOSTO_IMPORT, VALOR_ADUANEIRAS, "
                 "VALOR_IOF_IMPOSTO_IMPORT, TAXA_PIS, VALOR_PIS, TAXA_COFINS, VALOR_COFINS) values (1, :pa0, :pa1, "
                 "'3.102', 1, 600, 0, 600, '000', '00', '61091000', 18, 1221, 219.78, 10, 68.40, 600, 84, 178.32, "
                 "0, 2.10, 12.60, 9.65, 57.90)",
                 {kImportacao, m_product});
    db().execute("insert into NOTAFISCAL_ITEM_DI (ID_NOTAFISCAL_ITEM, ID_NOTAFISCAL, ID_PRODUTO, NUM_DI, "
                 "DATA_REGISTRO, COD_EXPORTADOR, UF_DESEMBARACO, LOCAL_DESEMBARACO, DATA_DESEMBARACO, VIA_TRANSP, "
                 "VALOR_AFRMM, INTERMEDIO) values (1, :pa0, :pa1, '19/1234567-8', '2019-08-05', 'SZP-001', 'SP', "
                 "'PORTO DE SANTOS', '2019-08-08', 1, 25, 1)",
                 {kImportacao, m_product});
    db().execute("insert into NF_ITEM_DI_ADICAO (ID_DI, NUM_ADICAO, SEQ_ADICAO, COD_FABRICANTE) "
                 "select ID, 1, 1, 'FAB-77' from NOTAFISCAL_ITEM_DI");
    const QString k = chaveDaNota(55, 1, 6);
    sefaz.queue(QStringLiteral("SVC-AN/NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queue(QStringLiteral("SVC-AN/NfeAutorizacao"), {QStringLiteral("autorizacao-103.xml")});
    sefaz.queueBody(QStringLiteral("SVC-AN/NfeRetAutorizacao"), sobre(QStringLiteral("recibo-104.xml"), k));
    sefaz.queueBody(QStringLiteral("SVC-AN/NfeConsultaProtocolo"), sobre(QStringLiteral("situacao-100.xml"), k));

    auto form = tela();
    UserInput::pressOnScreen(form.get(), Qt::Key_F4);
    UserInput::clickTab(form->PaginaExtra, form->tbsInfoNFe);
    UserInput::clickOnItsTab(form->btnEnviarNFeContingencia);
    ASSERT_EQ(daNota("NFE_SITUACAO"), "A") << memo.toStdString() << messages->texts().join("|").toStdString();
    const auto pedidos = sefaz.received(QStringLiteral("SVC-AN/NfeAutorizacao"));
    ASSERT_EQ(pedidos.size(), 1);
    const QString enviado = QString::fromUtf8(pedidos.first().body);
    EXPECT_TRUE(enviado.contains("<DI><nDI>19/1234567-8</nDI>")) << nfe_teste::entre(enviado, "<prod>", "</prod>").toStdString();
    EXPECT_TRUE(enviado.contains("<cExportador>SZP-001</cExportador>"));
    EXPECT_TRUE(enviado.contains("<vDespAdu>178.32</vDespAdu>"));
}
