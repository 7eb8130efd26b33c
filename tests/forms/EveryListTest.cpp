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
#include "platform/ui/DataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <iostream>

namespace {

// Rows a list reads at a time while measured: few, so that a small table holds many packets.
constexpr int kPacote = 5;
// Rows put in each list's table: past a few packets.
constexpr int kLinhas = 40;
// The first day of the rows put in: one a day from there.
const QDate kPrimeiroDia(2024, 1, 1);

// The table a list's statement reads first.
QString primeiraTabela(const QString &sql)
{
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_$]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(sql);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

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
    // Rows of the table, one a day from kPrimeiroDia in its date columns and a text of their
    // own in its longer text columns, so that every search and period lists them apart.
    // False when the table takes none (a key or a rule the neutral values break).
    bool enche(const QString &tabela)
    {
        const QList<Column> colunas = columnsOf(tabela);
        const QStringList chave = keyOf(tabela);
        try {
            for (int i = 0; i < kLinhas; ++i) {
                QVariantMap valores;
                for (const Column &c : colunas) {
                    if (chave.contains(c.name) || !referenceOf(tabela, c.name).first.isEmpty())
                        continue;
                    if (c.type == 12 || c.type == 35)
                        valores.insert(c.name, kPrimeiroDia.addDays(i));
                    else if ((c.type == 14 || c.type == 37) && c.length >= 10)
                        valores.insert(c.name, QStringLiteral("LISTA %1").arg(i, 3, 10, QLatin1Char('0')));
                }
                insertRow(tabela, valores);
            }
        } catch (const Error &e) {
            std::cout << tabela.toStdString() << ": " << e.message().toStdString() << "\n";
            return false;
        }
        return true;
    }

    // One screen: its list found by a first search, its table filled, and the search made
    // again while the engine's reads are counted.
    void mede(const QString &nome, QWidget &tela, DataGrid *grade, QLineEdit *pesquisa,
              QComboBox *tipo, QPushButton *localizar)
    {
        escolheBuscaAmpla(tela, pesquisa, tipo);
        messages->clear();
        UserInput::clickOn(localizar);
        ClientDataSet *lista = grade->dataSet();
        if (!lista || !lista->active() || !lista->provider()) {
            semLista << nome;
            return;
        }
        telas << nome;
        const QString tabela = primeiraTabela(lista->fetchRequest().sql);
        if (lista->packetRecords() <= 0)
            falhas << nome + QStringLiteral(": a lista de ") + tabela + QStringLiteral(" é lida inteira");
        if (tabela.isEmpty() || (count(tabela) < kLinhas && !enche(tabela))) {
            semLinhas << nome + QStringLiteral(" (") + tabela + QStringLiteral(")");
            return;
        }
        lista->setPacketRecords(kPacote);
        lista->close();
        const qint64 antes = rowsRead(tabela);
        messages->clear();
        UserInput::clickOn(localizar);
        grade->repaint();
        const qint64 lidas = rowsRead(tabela) - antes;
        const int mostradas = lista->active() ? lista->fetchedRecordCount() : 0;
        const int todas = lista->active() ? lista->recordCount() : 0;
        if (todas <= 3 * kPacote) {
            semLinhas << nome + QStringLiteral(" (") + tabela + QStringLiteral(": ")
                             + QString::number(todas) + QStringLiteral(" na lista)");
            return;
        }
        ++medidas;
        // The rows shown (a packet, and the last one read backwards where the screen shows
        // its last row first) and the few the engine looks at around them.
        if (lidas > mostradas + 12)
            falhas << nome
                          + QStringLiteral(": %1 linhas de %2 lidas para mostrar %3 (de %4)")
                                .arg(lidas)
                                .arg(tabela)
                                .arg(mostradas)
                                .arg(todas);
    }

    QStringList telas, semLista, semLinhas, falhas;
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
        mede(nome, form, form.Grid, form.edtPesquisa, form.cboxTipoConsulta, form.bbLocalizar);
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
        mede(nome, *consulta, consulta->Grid, consulta->edtPesquisa, consulta->cboxTipoConsulta,
             consulta->bbLocalizar);
        consulta->close();
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
    std::cout << "screens measured: " << medidas << " of " << telas.size()
              << "\nwithout a list of their own: " << semLista.join(", ").toStdString()
              << "\nwithout rows enough: " << semLinhas.join(", ").toStdString() << "\n";
    // Screens of every area, the payables and receivables among them, and look-ups.
    for (const char *t : {"TfLancamentosAPagar", "TfLancamentosAReceber", "TfCadClienteDizimista",
                          "TfCadFornecedor", "TfCadProduto", "TfConsultaCliente"})
        EXPECT_TRUE(telas.contains(QString::fromLatin1(t))) << t;
    EXPECT_GT(medidas, 10);
}
