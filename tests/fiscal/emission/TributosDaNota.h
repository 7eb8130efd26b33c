#pragma once

// The nota screen of an issuer of São Paulo under the normal regime, typed as a user types it
// and sent to the fake authority, and the signed document read back by path: the fixture of
// the tests of the taxes a nota's document carries.

#include "fiscal/emission/EmissionFixture.h"

#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "platform/Format.h"
#include "platform/ui/DataGrid.h"
#include "sales/NFCupom.h"
#include "core/SaleRecords.h"
#include "support/Screenshots.h"
#include "support/LoopbackRawPrinter.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include <numeric>

namespace tributos_teste {

inline const QDate kDia(2019, 8, 10);

// An item as the user types it on the nota's item panel; empty texts are left as the product
// fills them.
struct Digitado
{
    const char *codbar;
    const char *quantidade, *preco;
    const char *cst;
    const char *icms = "";
    const char *reducao = ""; // the share of the base that remains, as the panel keeps it
    const char *st = "", *mva = "";
    const char *ipi = "", *cstIpi = "";
    const char *desconto = "", *outros = "";
    bool padroes = false; // the rates the product and its state rules filled are kept
};

// The text of the element at the path ("vProd", "ICMS00/vBC", "ICMSTot/vNF") in the item's
// det block (item 0: the whole document); a null text when it is not there.
inline QString elemento(const QString &xml, int item, const QString &caminho)
{
    QString escopo = xml;
    if (item > 0) {
        const QString abre = QStringLiteral("<det nItem=\"%1\">").arg(item);
        const qsizetype i = xml.indexOf(abre);
        if (i < 0)
            return QString();
        escopo = xml.mid(i, xml.indexOf(QLatin1String("</det>"), i) - i);
    }
    const QStringList partes = caminho.split(QLatin1Char('/'));
    for (const QString &parte : partes) {
        const QRegularExpression re(QLatin1Char('<') + parte + QLatin1String("(?: [^>]*)?>(.*?)</")
                                    + parte + QLatin1Char('>'),
                                    QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = re.match(escopo);
        if (!m.hasMatch())
            return QString();
        escopo = m.captured(1);
    }
    return escopo;
}

// Checks "path=value" pairs (a value "-" for an element that must not be there) against the
// item; numbers compare as numbers ("18" and "18.0000" are the same rate).
inline void conferir(const QString &xml, int item, const QString &esperados)
{
    for (const QString &par : esperados.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString caminho = par.section(QLatin1Char('='), 0, 0);
        const QString esperado = par.section(QLatin1Char('='), 1);
        const QString obtido = elemento(xml, item, caminho);
        SCOPED_TRACE(QStringLiteral("item %1 %2").arg(item).arg(caminho).toStdString());
        if (esperado == QLatin1String("-")) {
            EXPECT_TRUE(obtido.isNull()) << obtido.toStdString();
            continue;
        }
        ASSERT_FALSE(obtido.isNull()) << "ausente";
        bool a = false, b = false;
        const double x = esperado.toDouble(&a), y = obtido.toDouble(&b);
        if (a && b)
            EXPECT_NEAR(y, x, 1e-9) << obtido.toStdString();
        else
            EXPECT_EQ(obtido, esperado);
    }
}

} // namespace tributos_teste

class TributosDaNota : public EmissionTest
{
protected:
    void SetUp() override
    {
        EmissionTest::SetUp();
        config.set([this](IssuerConfigurationForTest::Registro &r) {
            r.Emit_Usar_NFe_Direto = QStringLiteral("S");
            r.Emit_Usar_NFCe = QStringLiteral("N");
            r.Emit_PIS = 1.65;
            r.Emit_COFINS = 7.6;
            m_emissor = r;
        });
        db().execute("update EMPRESA set TIPO_REGIME = 'R' where ID = 1");
        db().execute("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL')");
        db().execute("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, ATIVO) "
                     "values (5, 'RAPIDO', 'RAPIDO LTDA', 3550308, 'S')");
        db().execute("update MUNICIPIO set CD_PREVIDENCIA = 3550308 where ID = 3550308");
        db().execute("update CFOP set INCIDE_PIS_CONFIS = 'S' where ID in ('5.102', '6.102')");
        // A company of São Paulo that pays ICMS, and a person of Rio de Janeiro.
        parceiro(8, "J", "SP", 3550308, "11.444.777/0001-61", "", "110.042.490.114");
        parceiro(9, "F", "RJ", 3304557, "", "123.456.789-09", "");
        // The nota of the fixture, open and without items, to be typed on the screen.
        db().execute("delete from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0", {kNota});
        db().execute("update NOTAFISCAL set SERIE = '1', STATUS_NOTA = 'E', NFE_SITUACAO = 'E', "
                     "TIPO_NOTA = '1', INDICADOR_FORMA_PAGAMENTO = '0', FRETE_POR_CONTA = '9', "
                     "HORA_ENTRADA_SAIDA = '14:30:00', ID_TRANSPORTADORA = 5, VALOR_TOTAL_NOTA = 0, "
                     "XMLNFEGERADO = 'N', XMLNFEENVIADO = 'N', IDCUPOM = 0 where ID = :pa0",
                     {kNota});
        setting("SERIE_NFE_PRINCIPAL_EMPRESA", "1");
        setting("FORMA_EMITIR_NFE", 1);
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString(QStringLiteral("NFe"), QStringLiteral("DiretorioNFe"), m_dir.path());
        ASSERT_TRUE(ini.save());
        onDialog = [this](QDialog *d) {
            auto *j = qobject_cast<TfProgresso_NFe_NFCe *>(d);
            if (!j)
                return -1;
            j->Aguardar = [](int) {};
            prepararComponente(*j);
            executar(*j);
            memo = j->MemoInfo->toPlainText();
            return int(QDialog::Accepted);
        };
    }

    void parceiro(int id, const char *pfPj, const char *uf, int municipio, const char *cnpj,
                  const char *cpf, const char *ie)
    {
        db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, "
                     "PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, "
                     "ID_MUNICIPIO, CNPJ, CPF, INSESTADUAL, ENDERECO, ENDERECONUM, BAIRRO, CEP, UF, "
                     "FONE1) values (:pa0, 0, :pa1, :pa1, :pa2, 0, 0, 0, 1, :pa3, :pa4, :pa5, :pa6, "
                     "'RUA DO COMERCIO', '200', 'CENTRO', :pa7, :pa8, '(11)3333-4444')",
                     {id, QStringLiteral("PARCEIRO %1").arg(id), QString::fromLatin1(pfPj), municipio,
                      QString::fromLatin1(cnpj), QString::fromLatin1(cpf), QString::fromLatin1(ie),
                      QString::fromLatin1(uf) == QLatin1String("SP") ? "01001-000" : "20010-000",
                      QString::fromLatin1(uf)});
    }

    // A product of the company with its barcode and situation, priced 10,00 (the panel's price
    // is typed over).
    void produto(const char *codbar, const char *cst)
    {
        const int id = DMServer->GenID("Produto");
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, "
                     "ID_TIPOPRODUTO, ID_CFOP, ATIVO, SERVICO, PRVENDA, ID_UNIDADEMEDIDA, CST) values "
                     "(:pa0, :pa1, :pa2, :pa2, 1, 1, 1, 1, 1, 0, 1, '5.102', 'S', 'N', 10, 59, :pa3)",
                     {id, QString::fromLatin1(codbar), QStringLiteral("PRODUTO %1").arg(codbar).left(30),
                      QString::fromLatin1(cst)});
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, "
                     "PRVENDA, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, :pa0, 100, 10, "
                     "10, 10, 1, 1, 'S')",
                     {id});
        for (int fornecedor : {kFornecedor, 8, 9})
            db().execute("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (:pa0, :pa1)",
                         {id, fornecedor});
    }

    // The nota of the partner on the screen in edit mode, as the user opens it from the list.
    std::unique_ptr<TfNotaFiscal> editar(int fornecedor, const char *cfop)
    {
        db().execute("update NOTAFISCAL set ID_FORNECEDOR = :pa0, ID_CFOP = :pa1 where ID = :pa2",
                     {fornecedor, QString::fromLatin1(cfop), kNota});
        auto form = std::make_unique<TfNotaFiscal>(nullptr, QStringLiteral("Saida"));
        form->setNameMenuAction(QStringLiteral("ac_mov_nfsaida"));
        form->resize(1366, 768);
        form->show();
        QApplication::setActiveWindow(form.get());
        voltarAoEmissor();
        UserInput::typeDate(form->dtpInicio, tributos_teste::kDia);
        UserInput::typeDate(form->dtpFinal, tributos_teste::kDia);
        UserInput::clickOn(form->bbLocalizar);
        EXPECT_TRUE(invoicingData().cdsNotaFiscalRel_Resumido->locate("ID", kNota));
        UserInput::pressOnScreen(form.get(), Qt::Key_F2);
        EXPECT_TRUE(invoicingData().cdsNotaFiscal->isEditing()) << messages->texts().join("|").toStdString();
        return form;
    }

    // The product scanned, its values typed box by box, and "Gravar Item" clicked. The IPI
    // rate comes before the ICMS boxes (leaving the reduction, the ICMS's neighbour, takes
    // the focus to the button); the reduction comes last.
    void digitar(TfNotaFiscal &form, const tributos_teste::Digitado &d)
    {
        const int antes = count("NOTAFISCAL_ITEM", QStringLiteral("ID_NOTAFISCAL = %1").arg(kNota));
        UserInput::clickTab(form.pgcItens, form.tbsIncluirItem);
        UserInput::scan(form.EdtCodigoBarra, QString::fromLatin1(d.codbar));
        const std::pair<QLineEdit *, const char *> caixas[] = {
            {form.editItemQuantidade, d.quantidade}, {form.editItemValorItem, d.preco},
            {form.editItemDesconto, d.desconto},     {form.editItemValorOutros, d.outros},
            {form.editItemCST, d.cst},               {form.edtItemCST_IPI, d.cstIpi},
            {form.editItemNCM, "61091000"},          {form.editItemAliqIPI, d.ipi},
            {form.editItemAliqICMS, d.icms},         {form.editItemAliqICMS_ST, d.st},
            {form.editItemMVA, d.mva},               {form.edtRedBaseCalcICMS, d.reducao}};
        // The panel keeps the rates, reduction and codes of the last item: every box is typed
        // over, a rate left empty as 0.
        const QSet<QLineEdit *> codigos = {form.editItemCST, form.edtItemCST_IPI, form.editItemNCM};
        for (const auto &[caixa, texto] : caixas) {
            if (*texto)
                UserInput::typeAndLeave(caixa, QString::fromLatin1(texto));
            else if (!codigos.contains(caixa) && !d.padroes)
                UserInput::typeAndLeave(caixa, QStringLiteral("0"));
        }
        UserInput::clickOn(form.btGravarItem);
        ASSERT_EQ(count("NOTAFISCAL_ITEM", QStringLiteral("ID_NOTAFISCAL = %1").arg(kNota)), antes + 1)
            << d.codbar << " " << messages->texts().join("|").toStdString();
    }

    // The nota's own amounts typed on its header, then "Salvar" (F6).
    void salvar(TfNotaFiscal &form, const char *frete, const char *seguro, const char *outras,
                const char *desconto)
    {
        const std::pair<QLineEdit *, const char *> caixas[] = {
            {form.DBEditValorFrete, frete}, {form.DBEditValorSeguro, seguro},
            {form.DBEditOutrasDespesas, outras}, {form.DBEditValorDesconto, desconto}};
        for (const auto &[caixa, texto] : caixas)
            if (*texto) {
                UserInput::openPageOf(caixa);
                UserInput::typeAndLeave(caixa, QString::fromLatin1(texto));
            }
        UserInput::pressOnScreen(&form, Qt::Key_F6);
        EXPECT_FALSE(invoicingData().cdsNotaFiscal->isEditing()) << messages->texts().join("|").toStdString();
    }

    // The nota closed, opened again from the list and sent: the signed document the
    // authority received. `uf`: the issuer's state code, which its key begins with.
    QString transmitir(std::unique_ptr<TfNotaFiscal> &form, int uf = 35)
    {
        form.reset();
        db().execute("update NOTAFISCAL set STATUS_NOTA = 'V' where ID = :pa0", {kNota});
        autorizarEmLote(chaveDaNota(55, 1, 1, uf));
        form = std::make_unique<TfNotaFiscal>(nullptr, QStringLiteral("Saida"));
        form->setNameMenuAction(QStringLiteral("ac_mov_nfsaida"));
        form->resize(1366, 768);
        form->show();
        voltarAoEmissor();
        UserInput::typeDate(form->dtpInicio, tributos_teste::kDia);
        UserInput::typeDate(form->dtpFinal, tributos_teste::kDia);
        UserInput::clickOn(form->bbLocalizar);
        EXPECT_TRUE(invoicingData().cdsNotaFiscalRel_Resumido->locate("ID", kNota));
        UserInput::pressOnScreen(form.get(), Qt::Key_F4);
        UserInput::clickOnItsTab(form->sbEmitirNFe);
        const auto pedidos = sefaz.received(QStringLiteral("NfeAutorizacao"));
        EXPECT_EQ(pedidos.size(), 1) << memo.toStdString() << messages->texts().join('\n').toStdString();
        EXPECT_EQ(scalar("select NFE_SITUACAO from NOTAFISCAL where ID = :pa0", {kNota}).toString().trimmed(), "A")
            << memo.toStdString();
        return pedidos.isEmpty() ? QString() : QString::fromUtf8(pedidos.last().body);
    }

    double daNota(const char *coluna)
    {
        return scalar(QStringLiteral("select %1 from NOTAFISCAL where ID = :pa0").arg(QLatin1String(coluna)), {kNota})
            .toDouble();
    }

    QString memo;
};
