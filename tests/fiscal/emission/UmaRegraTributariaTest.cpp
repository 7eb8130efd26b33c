// One tax rule for every path that writes a nota: the same goods sold to the same customer
// come out with the same taxes whether the sale's NF-e (F10), a quote or a service order turned
// into a sale, or the nota screen wrote the document. Each path is driven to the fake
// authority and the signed document read back; every figure is worked out here by the law's
// formula, and the documents are compared field by field.

#include "fiscal/emission/TributosDaNota.h"

#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/NotaFiscal.h"
#include "fiscal/invoicing/RegrasTributarias.h"
#include "sales/quotes/OrcamentoTransferencia.h"
#include "sales/serviceorders/OSTransferencia.h"

#include <QMap>
#include <QXmlStreamReader>

#include <functional>

namespace {

constexpr int kCliente = 20;    // the company of Uberaba-MG, in the customer registry
constexpr int kParceiroMG = 21; // the same company, as the nota screen's partner
const char *const kProduto = "7896500000001";

// Every leaf of the first item's tax groups and values and of the totals, "group/field" to its
// text: what the law decides about the document. The product's name, code and the keys are
// each path's own.
QMap<QString, QString> camposTributarios(const QString &xml)
{
    QMap<QString, QString> campos;
    QXmlStreamReader r(xml);
    QStringList caminho;
    bool dentro = false;
    int item = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString nome = r.name().toString();
            if (nome == QLatin1String("det"))
                ++item;
            caminho << nome;
            dentro = (item == 1 && caminho.contains(QLatin1String("det")))
                     || caminho.contains(QLatin1String("ICMSTot"))
                     || (nome == QLatin1String("idDest"));
        } else if (r.isEndElement()) {
            caminho.removeLast();
        } else if (r.isCharacters() && !r.isWhitespace() && dentro && !caminho.isEmpty()) {
            // The approximate tax burden printed for the consumer is no tax of the document.
            static const QStringList kProprios = {"cProd", "xProd", "cEAN", "cEANTrib", "infAdProd",
                                                  "vTotTrib"};
            if (kProprios.contains(caminho.last()))
                continue;
            const QString chave = caminho.size() >= 2 ? caminho[caminho.size() - 2] + QLatin1Char('/')
                                                            + caminho.last()
                                                      : caminho.last();
            campos.insert(chave, r.text().toString());
        }
    }
    return campos;
}

} // namespace

class UmaRegraTributaria : public TributosDaNota
{
protected:
    void SetUp() override
    {
        TributosDaNota::SetUp();
        // A Simples Nacional shop of São Paulo whose revenue band gives a credit of 2,56 %.
        emissor([](IssuerConfigurationForTest::Registro &r) {
            r.Emit_TipoRegime = QStringLiteral("S");
            r.Emit_ICMS = 2.56;
        });
        db().execute("update EMPRESA set TIPO_REGIME = 'S', ALIQUOTA_ICMS = 2.56 where ID = 1");
        db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) "
                     "values (3170107, 'UBERABA', 'Uberaba', 'MG', 3170107)");
        // The NCM's row from São Paulo to Minas Gerais: Minas's 18 %, the interstate 12 % and a
        // margin of 40 %.
        const int sp = scalar("select ID from UF where UF_ESTADO = 'SP'").toInt();
        const int mg = scalar("select ID from UF where UF_ESTADO = 'MG'").toInt();
        db().execute("insert into TRIB_UF_ORI_DES (ID_UF_ORIGEM, ID_UF_DESTINO, ID_NCM_SH, "
                     "ALIQUOTA_INTERNA, ALIQUOTA_INTERESTADUAL, MVA_IVA, MVA_IVA_AJUSTADO, TIPO_PESSOA, "
                     "OPERCAO) values (:pa0, :pa1, 1, 18, 12, 40, 0, 'J', 'S')",
                     {sp, mg});
        db().execute("update CFOP set INCIDE_PIS_CONFIS = 'N' where ID in ('5.102', '6.102')");
        db().execute("update PRODUTO_NCM_SH set NCM_SH = '6109.10.00' where ID = 1");
        // The product: CSOSN 201 (credit and substitution), the substitution at 18 %.
        produto(kProduto, "0201");
        db().execute("update PRODUTO set TAXA_ICMS_ST = 18, NCM_SH = '61091000' where CODBAR = :pa0",
                     {QString::fromLatin1(kProduto)});
        m_idProduto = scalar("select ID from PRODUTO where CODBAR = :pa0", {QString::fromLatin1(kProduto)})
                          .toInt();
        // The company of Uberaba as a customer of the sales and as the nota screen's partner.
        parceiro(kParceiroMG, "J", "MG", 3170107, "11.444.777/0001-61", "", "0623079040081");
        aCustomer({.id = kCliente, .nome = "COMERCIO UBERABA LTDA", .uf = "MG", .pfPj = "J",
                   .ie = "0623079040081"});
        db().execute("update CLIENTE set RAZAO = 'COMERCIO UBERABA LTDA', CNPJ = '11.444.777/0001-61', "
                     "ID_MUNICIPIO = 3170107, ENDERECO = 'RUA DO COMERCIO', ENDERECONUM = '200', "
                     "BAIRRO = 'CENTRO', CEP = '38010-000' where ID = :pa0",
                     {kCliente});
        db().execute("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, "
                     "ID_NFCE_BANDEIRACARTAO, VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, "
                     "CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) values (101, 'DINHEIRO', 1, 1, 'N', "
                     "'N', 'S', 'N', 'N')");
        // The nota screen's windows go with the answers queued for them; the sale's with the
        // answer about the number and moment the sale gave its window.
        onDialog = [this](QDialog *d) {
            auto *j = qobject_cast<TfProgresso_NFe_NFCe *>(d);
            if (!j)
                return -1;
            j->Aguardar = [](int) {};
            prepararComponente(*j);
            if (j->Modulo_Emissao_Sistema == mVendaCupom)
                autorizarDocumentoDaJanela(*j, j->Tipo_Geracao_NF == obNFCe ? 65 : 55);
            executar(*j);
            memo = j->MemoInfo->toPlainText();
            return int(QDialog::Accepted);
        };
    }

    // The nota screen: the partner's exit nota under the sale CFOP the clerk picks, the product
    // scanned with the rates its NCM's row proposes, saved, closed and sent.
    QString pelaNota(int parceiro = kParceiroMG)
    {
        auto form = editar(parceiro, "5.102");
        digitar(*form, {.codbar = kProduto, .quantidade = "10", .preco = "21,5", .cst = "0201",
                        .padroes = true});
        salvar(*form, "", "", "", "");
        return transmitir(form);
    }

    // A sale of the counter typed as the cashier types it, closed and paid.
    int vendaDigitada(int cliente = kCliente)
    {
        auto form = openScreen();
        voltarAoEmissor();
        QApplication::setActiveWindow(form.get());
        UserInput::pressOnScreen(form.get(), Qt::Key_F1);
        UserInput::scan(form->DBEditIDCliente, QString::number(cliente));
        UserInput::scan(form->EdtCodigoBarra, QString::fromLatin1(kProduto));
        UserInput::typeAndLeave(form->editItemQuantidade, QStringLiteral("10"));
        UserInput::typeAndLeave(form->editItemValorItem, QStringLiteral("21,5"));
        UserInput::clickOn(form->btGravarItem);
        const int venda = saleRecords().cdsCupomFiscal->fieldByName("IDCUPOM")->asInteger();
        EXPECT_EQ(scalar("select count(*) from CUPOMITEM where IDCUPOM = :pa0", {venda}).toInt(), 1)
            << messages->texts().join('\n').toStdString();
        UserInput::pressOnScreen(form.get(), Qt::Key_F6);
        return venda;
    }

    // The sale's document sent from the sale's page ("Emitir NF-e - F10", or its NFC-e): the
    // document the authority received. The sale is closed and paid as its closing leaves it.
    QString peloDocumento(int venda, double total = 247.34, bool nfce = false)
    {
        if (nfce)
            emissor([](IssuerConfigurationForTest::Registro &r) { r.Emit_Usar_NFCe = QStringLiteral("S"); });
        db().execute("update CUPOMFISCAL set VALIDADO = 'S', MODELO_NF = :pa1, SERIE = '1', "
                     "DATA = current_date where IDCUPOM = :pa0",
                     {venda, nfce ? 65 : 55});
        db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                     "select coalesce(max(ID), 0) + 1, :pa0, 1, 101, :pa1 from CUPOMPAGAMENTO",
                     {venda, total});
        const int antes = int(sefaz.received(QStringLiteral("NfeAutorizacao")).size());
        auto form = openScreen();
        voltarAoEmissor();
        DMClient->cdsConfiguracoesGerais->close();
        DMClient->cdsConfiguracoesGerais->open();
        UserInput::typeDate(form->dtpInicio, QDate::currentDate());
        UserInput::typeDate(form->dtpFinal, QDate::currentDate());
        UserInput::clickOn(form->bbLocalizar);
        EXPECT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", venda));
        UserInput::pressOnScreen(form.get(), Qt::Key_F4);
        QPushButton *botao = nfce ? form->btnEmitirNFCe : form->btnEmitirNFe;
        EXPECT_TRUE(botao->isEnabled());
        UserInput::clickOnItsTab(botao);
        const auto pedidos = sefaz.received(QStringLiteral("NfeAutorizacao"));
        EXPECT_EQ(int(pedidos.size()), antes + 1) << memo.toStdString() << messages->texts().join('\n').toStdString();
        return int(pedidos.size()) > antes ? QString::fromUtf8(pedidos.last().body) : QString();
    }
    QString peloF10(int venda) { return peloDocumento(venda); }

    // A validated quote of the same goods for the customer, turned into a sale.
    int vendaDoOrcamento()
    {
        db().execute("insert into ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, "
                     "ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, COO, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, "
                     "TAXADESCONTO, TAXAACRESCIMO, DESCONTO, ACRESCIMO, VALIDADO, ID_CUPOM_TRANSFERIDO, "
                     "ID_TRANSPORTADORA) values (70, 1, :pa0, 1, 1, 1, '5.102', 7, 0, '0', current_date, "
                     "'10:00:00', 215, 215, 0, 0, 0, 0, 'S', 0, 0)",
                     {kCliente});
        db().execute("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO, "
                     "PRECOCUSTO, TAXADESCONTO, TAXAACRESCIMO, ICMS, ISS, IPI, PIS, COFINS) values "
                     "(1, 70, :pa0, 10, 21.5, 10, 0, 0, 18, 0, 0, 0, 0)",
                     {m_idProduto});
        const auto r = OrcamentoTransferencia::TransferirParaVenda(70, "5.102", "11.444.777/0001-61");
        EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
        return r.idCupom;
    }

    // A validated service order of the same goods for the customer, turned into a sale.
    int vendaDaOrdemDeServico()
    {
        db().execute("insert into ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, "
                     "ID_CFOP, ID_USUARIO, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, VALIDADO) values (80, 1, "
                     ":pa0, 1, 1, '5.102', 7, current_date, '10:00:00', 215, 215, 'S')",
                     {kCliente});
        db().execute("insert into ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, "
                     "VALORTOTAL, ICMS) values (1, 80, 1, :pa0, 10, 21.5, 215, 18)",
                     {m_idProduto});
        const auto r = OSTransferencia::TransferirParaVenda(80, "5.102", "11.444.777/0001-61");
        EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
        return r.idCupom;
    }

    struct Caminho
    {
        const char *nome;
        std::function<QString()> documento;
    };
    // Every path's document carries the law's figures (item 1 and the totals), and the same
    // taxes field by field as the first path's.
    void mesmoDocumento(const std::vector<Caminho> &caminhos, const char *lei, const char *totais)
    {
        QMap<QString, QString> primeiro;
        QString nomePrimeiro;
        for (const Caminho &c : caminhos) {
            SCOPED_TRACE(c.nome);
            const QString xml = c.documento();
            ASSERT_FALSE(xml.isEmpty());
            tributos_teste::conferir(xml, 1, QString::fromLatin1(lei));
            tributos_teste::conferir(xml, 0, QString::fromLatin1(totais));
            QMap<QString, QString> campos = camposTributarios(xml);
            // An NFC-e has no IPI group and no destination indicator of its own to compare.
            if (tributos_teste::elemento(xml, 0, "ide/mod") == QLatin1String("65"))
                for (const QString &k : campos.keys() + primeiro.keys())
                    if (k.startsWith(QLatin1String("IPI")) || k == QLatin1String("ide/idDest"))
                        campos.remove(k), primeiro.remove(k);
            if (primeiro.isEmpty()) {
                primeiro = campos;
                nomePrimeiro = QString::fromUtf8(c.nome);
                continue;
            }
            for (auto it = primeiro.cbegin(); it != primeiro.cend(); ++it)
                EXPECT_EQ(campos.value(it.key()), it.value())
                    << it.key().toStdString() << " differs from " << nomePrimeiro.toStdString();
            for (auto it = campos.cbegin(); it != campos.cend(); ++it)
                EXPECT_TRUE(primeiro.contains(it.key())) << it.key().toStdString() << " only here";
        }
    }

    int m_idProduto = 0;
};

// A Simples Nacional shop of São Paulo sells 10 x 21,50 of a CSOSN 201 product to a company of
// Uberaba-MG. By the law, worked out by hand:
//   the operation: 10 x 21,50 = 215,00; interstate SP -> MG 12 %;
//   the margin adjusted to the states: (1 + 0,40) x (1 - 0,12) / (1 - 0,18) - 1 = 0,502439 ->
//     50,24 %;
//   the ST base: 215,00 x 1,5024 = 323,016 -> 323,02; at Minas's 18 %: 58,1436 -> 58,14;
//   less the ICMS the operation bears at the interstate 12 %: 215,00 x 12 % = 25,80;
//   ST = 58,14 - 25,80 = 32,34; the nota's total 215,00 + 32,34 = 247,34;
//   the credit the buyer may take: 215,00 x 2,56 % = 5,504 -> 5,50;
//   the CFOP of a sale to another state: 6.102, and idDest 2.
// Every path writes these figures, and the same document field by field.
TEST_F(UmaRegraTributaria, EveryPathWritesTheSameTaxesTheLawGives)
{
    const char *const kLei =
        "CFOP=6102 vProd=215.00 ICMSSN201/CSOSN=201 ICMSSN201/modBCST=4 ICMSSN201/pMVAST=50.24 "
        "ICMSSN201/vBCST=323.02 ICMSSN201/pICMSST=18 ICMSSN201/vICMSST=32.34 "
        "ICMSSN201/pCredSN=2.56 ICMSSN201/vCredICMSSN=5.50";
    const char *const kTotais = "ide/idDest=2 ICMSTot/vBCST=323.02 ICMSTot/vST=32.34 ICMSTot/vNF=247.34";
    mesmoDocumento({{"tela de nota fiscal", [this] { return pelaNota(); }},
                    {"F10 da venda", [this] { return peloF10(vendaDigitada()); }},
                    {"orçamento transferido", [this] { return peloF10(vendaDoOrcamento()); }},
                    {"ordem de serviço transferida", [this] { return peloF10(vendaDaOrdemDeServico()); }}},
                   kLei, kTotais);
}

// The same goods to a company of São Paulo, inside the state: the NCM's row of São Paulo with
// itself gives the margin of 40 % and the substitution's 18 %; the operation keeps the
// product's 18 %. By hand:
//   ST base 215,00 x 1,40 = 301,00; at 18 % 54,18, less the ICMS the operation bears at the
//   product's 18 %: 215,00 x 18 % = 38,70; ST = 15,48; the nota's total 230,48;
//   credit 215,00 x 2,56 % = 5,50; CFOP 5.102, idDest 1.
// The consumer invoice (NFC-e) of the sale carries the same taxes.
TEST_F(UmaRegraTributaria, InsideTheStateEveryPathAndTheNFCeWriteTheSameTaxes)
{
    const int sp = scalar("select ID from UF where UF_ESTADO = 'SP'").toInt();
    db().execute("insert into TRIB_UF_ORI_DES (ID_UF_ORIGEM, ID_UF_DESTINO, ID_NCM_SH, "
                 "ALIQUOTA_INTERNA, ALIQUOTA_INTERESTADUAL, MVA_IVA, MVA_IVA_AJUSTADO, TIPO_PESSOA, "
                 "OPERCAO) values (:pa0, :pa0, 1, 18, 12, 40, 0, 'J', 'S')",
                 {sp});
    constexpr int kClienteSP = 22;
    aCustomer({.id = kClienteSP, .nome = "COMERCIO PAULISTA LTDA", .uf = "SP", .pfPj = "J",
               .ie = "110042490114"});
    db().execute("update CLIENTE set RAZAO = 'COMERCIO PAULISTA LTDA', CNPJ = '11.444.777/0001-61', "
                 "ID_MUNICIPIO = 3550308, ENDERECO = 'RUA DO COMERCIO', ENDERECONUM = '200', "
                 "BAIRRO = 'CENTRO', CEP = '01001-000' where ID = :pa0",
                 {kClienteSP});
    const char *const kLei =
        "CFOP=5102 vProd=215.00 ICMSSN201/CSOSN=201 ICMSSN201/pMVAST=40 ICMSSN201/vBCST=301.00 "
        "ICMSSN201/pICMSST=18 ICMSSN201/vICMSST=15.48 ICMSSN201/pCredSN=2.56 "
        "ICMSSN201/vCredICMSSN=5.50";
    const char *const kTotais = "ICMSTot/vBCST=301.00 ICMSTot/vST=15.48 ICMSTot/vNF=230.48";
    mesmoDocumento({{"tela de nota fiscal", [this] { return pelaNota(8); }},
                    {"F10 da venda", [&] { return peloDocumento(vendaDigitada(kClienteSP), 230.48); }},
                    {"NFC-e da venda",
                     [&] { return peloDocumento(vendaDigitada(kClienteSP), 230.48, true); }}},
                   kLei, kTotais);
}

// The credit rate is the shop's to declare: a new company has none, and the first document
// that would give the buyer a credit stops and says where the rate is set; nothing is sent.
TEST_F(UmaRegraTributaria, ACreditDocumentWithoutTheShopsRateSaysWhereToSetIt)
{
    emissor([](IssuerConfigurationForTest::Registro &r) { r.Emit_ICMS = 0; });
    db().execute("update EMPRESA set ALIQUOTA_ICMS = null where ID = 1");
    const int venda = vendaDigitada();
    messages->clear();
    db().execute("update CUPOMFISCAL set VALIDADO = 'S', MODELO_NF = 55, SERIE = '1' where IDCUPOM = :pa0",
                 {venda});
    auto form = openScreen();
    voltarAoEmissor();
    UserInput::typeDate(form->dtpInicio, QDate::currentDate());
    UserInput::typeDate(form->dtpFinal, QDate::currentDate());
    UserInput::clickOn(form->bbLocalizar);
    ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", venda));
    UserInput::pressOnScreen(form.get(), Qt::Key_F4);
    UserInput::clickOnItsTab(form->btnEmitirNFe);
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeAutorizacao")).isEmpty());
    EXPECT_TRUE(messages->contains(QStringLiteral("\"ICMS praticado\"")))
        << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(messages->contains(QStringLiteral("Configurações NF-e / NFC-e ( Funcional Vendas )")));
}

// The CFOP follows where the goods go, for exits and entries alike.
TEST(RegrasTributarias, TheCfopFollowsTheDestination)
{
    using RegrasTributarias::CfopDoDestino;
    using RegrasTributarias::Destino;
    using RegrasTributarias::DestinoDaOperacao;
    struct Caso
    {
        const char *cfop;
        Destino destino;
        const char *esperado;
    } casos[] = {
        {"5.102", Destino::Interestadual, "6.102"}, {"5102", Destino::Exterior, "7102"},
        {"6.102", Destino::Interno, "5.102"},       {"5.405", Destino::Interno, "5.405"},
        {"1.102", Destino::Interestadual, "2.102"}, {"2.202", Destino::Exterior, "3.202"},
        {"", Destino::Interestadual, ""},            {"9.999", Destino::Interestadual, "9.999"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CfopDoDestino(QString::fromLatin1(c.cfop), c.destino), QString::fromLatin1(c.esperado))
            << c.cfop;
    EXPECT_EQ(DestinoDaOperacao("SP", "MG"), Destino::Interestadual);
    EXPECT_EQ(DestinoDaOperacao("SP", " sp"), Destino::Interno);
    EXPECT_EQ(DestinoDaOperacao("SP", "EX"), Destino::Exterior);
    EXPECT_EQ(DestinoDaOperacao("SP", ""), Destino::Interno);
}
