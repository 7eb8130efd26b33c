#include "EveryRegistryFixture.h"
#include "support/UserInput.h"

#include "core/SearchCondition.h"
#include "platform/Accents.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RadioGroup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <algorithm>
#include <iostream>

namespace {

using SearchCondition::Kind;
using SearchCondition::Type;

// The value of a row as the search compares it, worked out here from the value itself.
struct Valor
{
    QVariant v;
    const Field *f;

    bool nulo() const { return !v.isValid() || v.isNull(); }
    QString texto() const
    {
        // Compared in any case and with or without accents.
        QString t = withoutAccents(v.toString().toUpper());
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        return t;
    }
    double numero() const { return v.toDouble(); }
    QDate dia() const { return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate(); }
    // The number as the database writes it as text: its digits, and the places of a decimal.
    QString numeroComoTexto() const
    {
        if (f->dataType() == FieldType::BCD || f->dataType() == FieldType::Currency)
            return QString::number(v.toDouble(), 'f', f->size());
        return QString::number(v.toLongLong());
    }
    QString diaComoTexto() const { return dia().toString(QStringLiteral("dd/MM/yyyy")); }
};

bool compara(int c, Type t)
{
    switch (t) {
    case Type::Equal: return c == 0;
    case Type::Greater: return c > 0;
    case Type::GreaterOrEqual: return c >= 0;
    case Type::Less: return c < 0;
    case Type::LessOrEqual: return c <= 0;
    default: return false;
    }
}

bool atende(const Valor &x, Kind kind, Type t, const QString &procura)
{
    if (x.nulo())
        return false;
    const bool semelhante = t == Type::Contains || t == Type::StartsWith;
    auto casa = [&](const QString &texto) {
        return t == Type::Contains ? texto.contains(procura) : texto.startsWith(procura);
    };
    switch (kind) {
    case Kind::Text:
        if (semelhante)
            return casa(withoutAccents(x.v.toString().toUpper()));
        return compara(QString::compare(x.texto(), procura), t);
    case Kind::Number: {
        if (semelhante)
            return casa(x.numeroComoTexto());
        const double p = Format::parseDecimal(procura);
        return compara(x.numero() < p ? -1 : (x.numero() > p ? 1 : 0), t);
    }
    case Kind::Date: {
        if (semelhante)
            return casa(x.diaComoTexto());
        const QDate p = QDate::fromString(procura, QStringLiteral("dd/MM/yyyy"));
        return compara(x.dia() < p ? -1 : (x.dia() > p ? 1 : 0), t);
    }
    case Kind::Document:
        break; // documents typed bare or punctuated have tests of their own
    }
    return false;
}

// What the user types for each search type, from one of the listed values.
struct Procura
{
    QString valor, contem, inicio;
};

std::optional<Procura> procuraDe(const QList<Valor> &valores, Kind kind)
{
    QList<Valor> usaveis;
    for (const Valor &x : valores) {
        if (x.nulo())
            continue;
        if (kind == Kind::Text) {
            const QString t = x.texto().trimmed();
            // A value the keyboard types as it is shown.
            if (t.size() < 2 || t != x.texto() || t.contains(QLatin1Char('%'))
                || t.contains(QLatin1Char('_')))
                continue;
        }
        usaveis << x;
    }
    if (usaveis.size() < 2)
        return std::nullopt;
    std::sort(usaveis.begin(), usaveis.end(), [kind](const Valor &a, const Valor &b) {
        switch (kind) {
        case Kind::Number: return a.numero() < b.numero();
        case Kind::Date: return a.dia() < b.dia();
        default: return a.texto() < b.texto();
        }
    });
    const Valor &meio = usaveis[usaveis.size() / 2];
    Procura p;
    switch (kind) {
    case Kind::Text: {
        p.valor = meio.texto();
        p.contem = p.valor.size() > 3 ? p.valor.mid(1, 2) : p.valor.right(2);
        p.inicio = p.valor.left(qMin(3, int(p.valor.size())));
        break;
    }
    case Kind::Number: {
        const QString digitos = meio.numeroComoTexto();
        p.valor = digitos;
        p.valor.replace(QLatin1Char('.'), QLatin1Char(','));
        p.contem = digitos.size() > 2 ? digitos.mid(1, 1) : digitos.right(1);
        p.inicio = digitos.left(1);
        break;
    }
    case Kind::Date:
        p.valor = meio.diaComoTexto();
        p.contem = p.valor.mid(3);  // month and year
        p.inicio = p.valor.left(5); // day and month
        break;
    case Kind::Document:
        return std::nullopt;
    }
    return p;
}

// The registry's field search, where it shows one only once "Campos" is chosen.
void escolheBuscaPorCampos(TfFormBase &form)
{
    auto *grupo = form.findChild<QWidget *>(QStringLiteral("rgTipoPesquisa"));
    if (!grupo || !grupo->isVisibleTo(&form))
        return;
    for (QRadioButton *opcao : grupo->findChildren<QRadioButton *>()) {
        if (opcao->text().contains(QStringLiteral("Campo"), Qt::CaseInsensitive)) {
            if (!opcao->isChecked())
                UserInput::clickOn(opcao);
            return;
        }
    }
}

bool temBusca(const TfFormBase &form)
{
    for (const QWidget *w : {static_cast<const QWidget *>(form.cbxCampos),
                             static_cast<const QWidget *>(form.cboxTipoConsulta),
                             static_cast<const QWidget *>(form.edtPesquisa),
                             static_cast<const QWidget *>(form.bbLocalizar)}) {
        if (!w->isVisibleTo(&form) || !w->isEnabled())
            return false;
    }
    return form.cbxCampos->count() > 0 && form.cboxTipoConsulta->count() > 0;
}

class RegistrySearch : public EveryRegistryTest
{
protected:
    // Four rows of the registry's table with different values in each field its search compares
    // in that table, so that every search type has rows to find and rows to leave.
    void semeia(TfFormBase &form)
    {
        ClientDataSet *ds = form.DsPrinc();
        if (!ds || !ds->provider())
            return;
        const QString tabela = ds->provider()->tableName(QString());
        if (tabela.isEmpty())
            return;
        const QList<Column> colunas = columnsOf(tabela);
        static const char *const kTextos[] = {"ALFA 01", "BRAVO 22", "CHARLIE 3", "DELTA 44"};
        static const char *const kCurtos[] = {"AB", "BC", "CD", "DE"};
        for (int i = 0; i < 4; ++i) {
            QVariantMap valores;
            for (const TfFormBase::CampoPesquisa &c : form.CamposPesquisa) {
                if (c.campo.isEmpty())
                    continue;
                auto col = std::find_if(colunas.begin(), colunas.end(),
                                        [&](const Column &x) { return x.name == c.campo.toUpper(); });
                if (col == colunas.end() || keyOf(tabela).contains(col->name))
                    continue;
                switch (c.tipo) {
                case Kind::Text: {
                    QString t = QString::fromLatin1(col->length >= 7 ? kTextos[i] : kCurtos[i]);
                    valores.insert(col->name, t.left(qMax(1, col->length)));
                    break;
                }
                case Kind::Number:
                    valores.insert(col->name, 11 * (i + 1));
                    break;
                case Kind::Date:
                    valores.insert(col->name, QDate(2024, i + 1, 15));
                    break;
                case Kind::Document:
                    break;
                }
            }
            if (valores.isEmpty())
                return;
            insertRow(tabela, valores);
        }
    }
};

} // namespace

// Every registry with a field search, every field it offers and every search type it offers:
// the rows listed are exactly the rows of the whole list (nothing typed) whose value the type
// names, read here from the values themselves. Text fields compare their upper-case text, number
// fields their value, date fields their day; "que contenha" and "que inicie com" read a number
// and a date as the screens show them.
TEST_F(RegistrySearch, EverySearchTypeOfEveryRegistryListsTheRowsItNames)
{
    // The registries' own rows first, then each registry searched on a fresh reading of them.
    everyRegistry([&](const QString &, TfFormBase &form) {
        escolheBuscaPorCampos(form);
        if (temBusca(form))
            semeia(form);
        for (ClientDataSet *ds : {form.DsPrinc(), form.Grid->dataSet()})
            if (ds)
                ds->close();
    });

    QStringList registros, semValores, falhas;
    int buscas = 0;
    everyRegistry([&](const QString &nome, TfFormBase &form) {
        escolheBuscaPorCampos(form);
        if (!temBusca(form))
            return;
        registros << nome;
        for (int entrada = 0; entrada < form.CamposPesquisa.size(); ++entrada) {
            const TfFormBase::CampoPesquisa campo = form.CamposPesquisa[entrada];
            if (campo.campo.isEmpty())
                continue;
            const QString onde = nome + QStringLiteral(" / ") + campo.titulo;
            UserInput::choose(form.cbxCampos, entrada);
            const int contem = form.cboxTipoConsulta->findText(QStringLiteral("que contenha a(s) palavra(s)"));
            UserInput::choose(form.cboxTipoConsulta, qMax(0, contem));
            UserInput::type(form.edtPesquisa, QString());
            messages->clear();
            UserInput::clickOn(form.bbLocalizar);
            ClientDataSet *lista = form.Grid->dataSet();
            const Field *f = lista ? lista->findField(campo.campo) : nullptr;
            if (!f) {
                // An entry searched through the screen's query may name a field the list does not
                // show: its values cannot be read here. One the list filters must be there.
                if (campo.coluna.isEmpty())
                    falhas << onde + QStringLiteral(": a lista não tem o campo ") + campo.campo;
                else
                    semValores << onde + QStringLiteral(" (fora da lista)");
                continue;
            }
            const QStringList todas = rowsOf(lista);
            QList<Valor> valores;
            for (int r = 0; r < lista->recordCount(); ++r)
                valores << Valor{lista->valueAt(r, f), f};
            // The values keyed by row, in the order rowsOf gives them.
            std::vector<std::pair<QString, Valor>> porLinha;
            {
                QStringList assinaturas;
                for (int r = 0; r < lista->recordCount(); ++r) {
                    QStringList partes;
                    for (Field *g : lista->fields())
                        if (g->isData() && g->dataType() != FieldType::Blob
                            && g->dataType() != FieldType::Memo && g->dataType() != FieldType::DataSet)
                            partes << g->textOf(lista->valueAt(r, g));
                    porLinha.emplace_back(partes.join(QLatin1Char('|')), valores[r]);
                }
            }
            const std::optional<Procura> procura = procuraDe(valores, campo.tipo);
            if (!procura) {
                semValores << onde;
                continue;
            }
            for (int t = 0; t < form.cboxTipoConsulta->count(); ++t) {
                const std::optional<Type> tipo = SearchCondition::typeNamed(form.cboxTipoConsulta->itemText(t));
                if (!tipo) {
                    falhas << onde + QStringLiteral(": tipo desconhecido ") + form.cboxTipoConsulta->itemText(t);
                    continue;
                }
                const QString texto = *tipo == Type::Contains     ? procura->contem
                                      : *tipo == Type::StartsWith ? procura->inicio
                                                                  : procura->valor;
                UserInput::choose(form.cboxTipoConsulta, t);
                UserInput::type(form.edtPesquisa, texto);
                messages->clear();
                UserInput::clickOn(form.bbLocalizar);
                ++buscas;
                for (const QString &m : messages->texts())
                    if (m.contains(QStringLiteral("Erro")) || m.startsWith(QStringLiteral("Atenção")))
                        falhas << onde + QStringLiteral(" [%1 \"%2\"]: ").arg(form.cboxTipoConsulta->itemText(t), texto) + m;
                QStringList esperadas;
                for (const auto &[linha, valor] : porLinha)
                    if (atende(valor, campo.tipo, *tipo, texto))
                        esperadas << linha;
                esperadas.sort();
                const QStringList achadas = rowsOf(form.Grid->dataSet());
                if (achadas != esperadas)
                    falhas << onde
                                  + QStringLiteral(" [%1 \"%2\"]: %3 linhas de %4 esperadas (%5 na lista)")
                                        .arg(form.cboxTipoConsulta->itemText(t), texto)
                                        .arg(achadas.size())
                                        .arg(esperadas.size())
                                        .arg(todas.size());
            }
        }
    });
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
    // Fields whose list the walk's rows do not reach (a list of other tables, or filtered by
    // what the rows do not hold) are not searched; they are named so that the walk can grow.
    std::cout << "fields without two values to search:\n" << semValores.join('\n').toStdString()
              << "\n";
    // The registries of every area with a search of their own.
    for (const char *r : {"TfCadUnidadeMedida", "TfCadProduto", "TfCadTipoEstoqueDia", "TfCadPromocoes",
                          "TfCadFornecedor", "TfLog", "TfrmCadRequisicao", "TfrmCadFidelidade"})
        EXPECT_TRUE(registros.contains(QString::fromLatin1(r))) << r;
    EXPECT_GT(buscas, 100);
    std::cout << "registries searched: " << registros.size() << ", searches: " << buscas
              << "\n";
}
