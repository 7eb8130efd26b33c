// Every screen that searches a list shows its first rows having read little more than them: the
// screens are found in the screen registry (every registry screen and every look-up with a
// search), each one's list table is filled past a few packets, and the rows the engine read
// for the search, up to the moment the grid shows its first rows, are counted.
#include "EveryRegistryFixture.h"
#include "support/UserInput.h"

#include "core/FormBaseConsulta.h"
#include "core/ScreenRegistry.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/ui/DataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <iostream>

namespace {

// Rows a list reads at a time while measured: few, so that a small table holds many packets.
constexpr int kPacote = 5;
// Rows put in each list's table: past a few packets.
constexpr int kLinhas = 40;
// The first day of the rows put in: one a day from there.
const QDate kPrimeiroDia(2024, 1, 1);

// Where the screen searches by a period of dates ("Período"), the period of the rows put in;
// otherwise the field search with nothing typed, which lists every row.
void escolheBuscaAmpla(QWidget &tela, QLineEdit *pesquisa, QComboBox *tipo)
{
    auto *inicio = tela.findChild<QDateEdit *>(QStringLiteral("dtpInicio"));
    auto *fim = tela.findChild<QDateEdit *>(QStringLiteral("dtpFinal"));
    if (inicio && fim && inicio->isVisibleTo(&tela)) {
        UserInput::typeDate(inicio, kPrimeiroDia);
        UserInput::typeDate(fim, kPrimeiroDia.addDays(kLinhas - 1));
        return;
    }
    if (tipo) {
        const int contem = tipo->findText(QStringLiteral("que contenha a(s) palavra(s)"));
        if (contem >= 0)
            UserInput::choose(tipo, contem);
    }
    if (pesquisa && pesquisa->isVisibleTo(&tela))
        UserInput::type(pesquisa, QString());
}

class EveryList : public EveryRegistryTest
{
protected:
    // A row of the lists whose rows join others (a customer and its seller of the company, a
    // supplier, a payable and a receivable due on the first day), for the walk to copy.
    void SetUp() override
    {
        EveryRegistryTest::SetUp();
        // A company as a shop has it: its town (the fiscal screens read its state's code from
        // it) and a collection company (the sales and invoicing screens refuse to open without).
        db().execute("update EMPRESA set ID_MUNICIPIO = 3550308 where ID = 1");
        insertRow(QStringLiteral("EMPRESA_COBRANCA"), {{QStringLiteral("ID_EMPRESA"), 1}});
        db().execute("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'BOLETO')");
        db().execute("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL')");
        db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO) "
                     "values (901, 1, 'VENDEDOR LISTA', 5)");
        db().execute("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, RAZAO, "
                     "ID_MUNICIPIO, ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, "
                     "ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, ATIVO) "
                     "values (901, 1, 1, 'CLIENTE LISTA', 'CLIENTE LISTA', 3550308, 901, 'F', -1, "
                     "-1, 0, 0, 0, 0, 1, 'S')");
        db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, "
                     "PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, "
                     "ID_MUNICIPIO, DEPOSITANTE, CNPJ) values (901, 0, 'FORNECEDOR LISTA', "
                     "'FORNECEDOR LISTA LTDA', 'J', 0, 0, 0, 1, 3550308, 'N', "
                     "'12.345.678/0001-95')");
        db().execute("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, "
                     "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, "
                     "TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, "
                     "DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, "
                     "TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS, NUM_DOCUMENTO, IND_AUTORIZACAO) "
                     "values (901, 1, 901, 1, 0, 0, 1, 'D', '1', '1', 1, 1, :pa0, :pa0, 100, 0, "
                     "0, 0, 0, 0, 0, 'NF-LISTA', 'N')",
                     {kPrimeiroDia});
        db().execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, "
                     "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, TIPO_LANCAMENTO, "
                     "NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
                     "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, "
                     "TOTAL_HONORARIOS, NUM_DOCUMENTO) values (901, 1, 901, 1, 0, 901, 1, 'C', "
                     "1, 1, 1, :pa0, :pa0, 100, 0, 0, 0, 0, 0, 0, 'DOC-LISTA')",
                     {kPrimeiroDia});
    }

    // Copies of a row the list shows, past a few packets: one a day from kPrimeiroDia in the
    // table's date columns and a text of their own in its longer text columns, so that every
    // search and period lists them apart. False when the table takes none (a key of several
    // columns, or a rule the copies break).
    bool enche(const QString &tabela, const ClientDataSet *lista)
    {
        // The key: one column of its own, beside the company where the table keeps one per
        // company (the copies stay in the listed row's company).
        QStringList chave = keyOf(tabela);
        QStringList onde;
        QVariantList daOrigem;
        for (const QString &k : chave) {
            const Field *f = lista->findField(k);
            if (!f || f->isNull())
                return false;
            onde << QStringLiteral("%1 = :pa%2").arg(k).arg(3 + daOrigem.size());
            daOrigem << f->value();
        }
        chave.removeAll(QStringLiteral("ID_EMPRESA"));
        if (chave.size() != 1)
            return false;
        QStringList colunas, valores;
        QList<int> datas, textos;
        for (const Column &c : columnsOf(tabela)) {
            colunas << c.name;
            if (c.name == chave.first()) {
                valores << QStringLiteral(":pa0");
            } else if ((c.type == 12 || c.type == 35)
                       && referenceOf(tabela, c.name).first.isEmpty()) {
                valores << QStringLiteral(":pa1");
            } else if ((c.type == 14 || c.type == 37) && c.length >= 10
                       && referenceOf(tabela, c.name).first.isEmpty()) {
                valores << QStringLiteral(":pa2");
            } else {
                valores << c.name;
            }
        }
        const QString sql = QStringLiteral("insert into %1 (%2) select %3 from %1 where %4")
                                .arg(tabela, colunas.join(QStringLiteral(", ")),
                                     valores.join(QStringLiteral(", ")),
                                     onde.join(QStringLiteral(" and ")));
        const QVariant original = lista->findField(chave.first())->value();
        const QStringList extensoes = extensoesDe(tabela, chave.first(), original);
        try {
            const qint64 maior =
                scalar(QStringLiteral("select max(%1) from %2").arg(chave.first(), tabela))
                    .toLongLong();
            for (int i = 1; i <= kLinhas; ++i) {
                db().execute(sql, QVariantList{maior + i, kPrimeiroDia.addDays(i - 1),
                                               QStringLiteral("LISTA %1").arg(i, 3, 10, QLatin1Char('0'))}
                                      + daOrigem);
                for (const QString &extensao : extensoes)
                    db().execute(extensao, {maior + i, original});
            }
        } catch (const Error &e) {
            std::cout << tabela.toStdString() << ": " << e.message().toStdString() << "\n";
            return false;
        }
        return true;
    }

    // The rows of other tables that extend a row of the table (a product's stock row in each
    // company): tables whose key holds a column naming the table's row, by a foreign key or
    // by its name ("ID_" and the table's), with rows for the original. Each as a statement
    // copying them to a new row (:pa0) from the original (:pa1).
    QStringList extensoesDe(const QString &tabela, const QString &chave, const QVariant &original)
    {
        QStringList out;
        for (const auto &[filha, coluna] : tabelasQueEstendem(tabela, chave)) {
            if (scalar(QStringLiteral("select count(*) from %1 where %2 = :pa0").arg(filha, coluna),
                       {original})
                    .toInt()
                == 0)
                continue;
            QStringList colunas, valores;
            for (const Column &c : columnsOf(filha)) {
                colunas << c.name;
                valores << (c.name == coluna ? QStringLiteral(":pa0") : c.name);
            }
            out << QStringLiteral("insert into %1 (%2) select %3 from %1 where %4 = :pa1")
                       .arg(filha, colunas.join(QStringLiteral(", ")),
                            valores.join(QStringLiteral(", ")), coluna);
        }
        return out;
    }

    // The tables whose key holds a column naming a row of the table (its key column), and
    // that column.
    QList<std::pair<QString, QString>> tabelasQueEstendem(const QString &tabela, const QString &chave)
    {
        QSqlQuery q = db().query(
            "select trim(k.rdb$relation_name), trim(ks.rdb$field_name) "
            "from rdb$relation_constraints k "
            "join rdb$index_segments ks on ks.rdb$index_name = k.rdb$index_name "
            "where k.rdb$constraint_type = 'PRIMARY KEY' and k.rdb$relation_name <> :pa0 "
            "and (ks.rdb$field_name = 'ID_' || :pa0 or exists (select 1 "
            "  from rdb$relation_constraints fk "
            "  join rdb$index_segments fs on fs.rdb$index_name = fk.rdb$index_name "
            "  join rdb$ref_constraints r on r.rdb$constraint_name = fk.rdb$constraint_name "
            "  join rdb$relation_constraints pk on pk.rdb$constraint_name = r.rdb$const_name_uq "
            "  join rdb$index_segments ps on ps.rdb$index_name = pk.rdb$index_name "
            "   and ps.rdb$field_position = fs.rdb$field_position "
            "  where fk.rdb$constraint_type = 'FOREIGN KEY' "
            "  and fk.rdb$relation_name = k.rdb$relation_name "
            "  and fs.rdb$field_name = ks.rdb$field_name "
            "  and pk.rdb$relation_name = :pa0 and ps.rdb$field_name = :pa1))",
            {tabela, chave});
        QList<std::pair<QString, QString>> achadas;
        while (q.next())
            achadas << std::pair{q.value(0).toString(), q.value(1).toString()};
        return achadas;
    }

    // One screen: its list found by a first search (a row of its table made when it lists
    // none), that row copied past a few packets, and the list shown again while the engine's
    // reads are counted: the screen's search made again, or, for a registry whose list is the
    // table it opens as it shows, the screen shown again.
    void mede(const QString &nome, QWidget &tela, DataGrid *grade, QLineEdit *pesquisa,
              QComboBox *tipo, QPushButton *localizar, bool abreAoMostrar)
    {
        if (qEnvironmentVariableIsSet("LISTS_ONLY")
            && !qEnvironmentVariable("LISTS_ONLY").split(',').contains(nome))
            return;
        escolheBuscaAmpla(tela, pesquisa, tipo);
        const auto mostra = [&] {
            messages->clear();
            if (abreAoMostrar) {
                tela.hide();
                UserInput::showWindow(&tela);
            } else {
                UserInput::clickOn(localizar);
            }
        };
        UserInput::clickOn(localizar);
        ClientDataSet *lista = grade->dataSet();
        if (!lista || !lista->active() || !lista->provider()) {
            semLista << nome;
            return;
        }
        // The table the list lists: its provider's, or the first its statement reads.
        const QString tabela = lista->provider()->tableName(lista->fetchRequest().sql);
        // A registry whose list is its own small table, opened whole as the screen shows and
        // filtered in memory (units, types, municipalities), shares that table with the other
        // screens' choices: it is named apart.
        if (abreAoMostrar) {
            tabelaInteira << nome;
            return;
        }
        telas << nome;
        if (lista->packetRecords() <= 0)
            falhas << nome + QStringLiteral(": a lista de ") + tabela + QStringLiteral(" é lida inteira");
        const QStringList chave = keyOf(tabela);
        if (lista->isEmpty() && !chave.isEmpty()) {
            // A row of the company, of the first day in its dates (so that a period lists it),
            // with the rows that extend it in the company (a product's stock row).
            QVariantMap valores;
            for (const Column &c : columnsOf(tabela)) {
                if (c.name == QLatin1String("ID_EMPRESA"))
                    valores.insert(c.name, 1);
                else if ((c.type == 12 || c.type == 35) && referenceOf(tabela, c.name).first.isEmpty())
                    valores.insert(c.name, kPrimeiroDia);
            }
            try {
                const QVariant nova = insertRow(tabela, valores);
                const QStringList propria = keyOf(tabela);
                if (!nova.isNull() && propria.size() - propria.count(QStringLiteral("ID_EMPRESA")) == 1)
                    for (const auto &[filha, coluna] : tabelasQueEstendem(
                             tabela, propria.first() == QLatin1String("ID_EMPRESA") ? propria.last()
                                                                                   : propria.first())) {
                        QVariantMap extensao{{coluna, nova}};
                        for (const Column &c : columnsOf(filha))
                            if (c.name == QLatin1String("ID_EMPRESA"))
                                extensao.insert(c.name, 1);
                        insertRow(filha, extensao);
                    }
            } catch (const Error &e) {
                if (qEnvironmentVariableIsSet("LISTS_DEBUG"))
                    std::cout << nome.toStdString() << " insert: " << e.message().toStdString() << "\n";
            }
            UserInput::clickOn(localizar);
            if (qEnvironmentVariableIsSet("LISTS_DEBUG"))
                std::cout << nome.toStdString() << " after insert: " << count(tabela) << " rows, listed "
                          << (lista->active() ? lista->recordCount() : -1) << " "
                          << messages->texts().join('|').toStdString() << "\n";
        }
        if (!lista->active() || lista->isEmpty() || !enche(tabela, lista)) {
            semLinhas << nome + QStringLiteral(" (") + tabela + QStringLiteral(")");
            return;
        }
        lista->setPacketRecords(kPacote);
        lista->close();
        const qint64 antes = rowsRead(tabela);
        mostra();
        grade->repaint();
        const qint64 lidas = rowsRead(tabela) - antes;
        const int mostradas = lista->active() ? lista->fetchedRecordCount() : 0;
        const int todas = lista->active() ? lista->recordCount() : 0;
        if (qEnvironmentVariableIsSet("LISTS_DEBUG"))
            std::cout << nome.toStdString() << " lidas=" << lidas << " mostradas=" << mostradas
                      << " todas=" << todas << " msgs=" << messages->texts().join('|').toStdString()
                      << "\n";
        if (todas <= 3 * kPacote) {
            semLinhas << nome + QStringLiteral(" (") + tabela + QStringLiteral(": ")
                             + QString::number(todas) + QStringLiteral(" na lista)");
            return;
        }
        ++medidas;
        // The rows shown (a packet, and the last one read backwards where the screen shows
        // its last row first) and the few the engine looks at around them; never every row.
        const bool foraDaRegra = lidas > mostradas + 12 || mostradas >= todas;
        const QString porque = QStringLiteral(": %1 linhas de %2 lidas para mostrar %3 (de %4)")
                                   .arg(lidas)
                                   .arg(tabela)
                                   .arg(mostradas)
                                   .arg(todas);
        if (foraDaRegra)
            falhas << nome + porque;
    }

    QStringList telas, semLista, semLinhas, tabelaInteira, falhas;
    int medidas = 0;
};

} // namespace

TEST_F(EveryList, EverySearchingScreenShowsItsFirstRowsWithoutReadingTheRest)
{
    everyRegistry([&](const QString &nome, TfFormBase &form) {
        // The registry's field search, where it shows one only once "Campos" is chosen and it
        // has no period of its own.
        if (!form.findChild<QDateEdit *>(QStringLiteral("dtpInicio"))) {
            if (auto *grupo = form.findChild<QWidget *>(QStringLiteral("rgTipoPesquisa"))) {
                for (QRadioButton *opcao : grupo->findChildren<QRadioButton *>())
                    if (opcao->text().contains(QStringLiteral("Campo"), Qt::CaseInsensitive)
                        && !opcao->isChecked() && opcao->isVisibleTo(&form))
                        UserInput::clickOn(opcao);
            }
        }
        if (!form.bbLocalizar->isVisibleTo(&form) || !form.bbLocalizar->isEnabled())
            return;
        mede(nome, form, form.Grid, form.edtPesquisa, form.cboxTipoConsulta, form.bbLocalizar,
             form.Grid->dataSet() == form.DsPrinc() && !form.bNaoAbrirDsPrincipal);
    });
    // The look-ups: each dialog made as another screen opens it, searched with nothing typed.
    for (const QString &nome : ScreenRegistry::names()) {
        const ScreenRegistry::Entry *entry = ScreenRegistry::find(nome);
        if (!entry || !entry->metaObject->inherits(&TfFormBaseConsulta::staticMetaObject))
            continue;
        std::unique_ptr<QWidget> tela(entry->create(nullptr));
        auto *consulta = qobject_cast<TfFormBaseConsulta *>(tela.get());
        if (!consulta)
            continue;
        SCOPED_TRACE(nome.toStdString());
        consulta->setProperty("NameMenuAction", QStringLiteral("ac_") + nome);
        UserInput::showWindow(consulta);
        if (!consulta->bbLocalizar->isVisible() || !consulta->cboxTipoConsulta->isVisible()) {
            semLista << nome;
            consulta->close();
            continue;
        }
        mede(nome, *consulta, consulta->Grid, consulta->edtPesquisa, consulta->cboxTipoConsulta,
             consulta->bbLocalizar, false);
        consulta->close();
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
    std::cout << "screens measured: " << medidas << " of " << telas.size()
              << "\nwithout a list of their own: " << semLista.join(", ").toStdString()
              << "\nlisting their own table whole: " << tabelaInteira.join(", ").toStdString()
              << "\nwithout rows enough: " << semLinhas.join(", ").toStdString() << "\n";
    // Screens of every area, the payables and receivables among them, and look-ups.
    for (const char *t : {"TfLancamentosAPagar", "TfLancamentosAReceber", "TfCadClienteDizimista",
                          "TfCadFornecedor", "TfCadProduto", "TfConsultaCliente"})
        EXPECT_TRUE(telas.contains(QString::fromLatin1(t))) << t;
    EXPECT_GT(medidas, 10);
}
