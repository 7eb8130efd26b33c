#include "EveryRegistryFixture.h"
#include "support/UserInput.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/RadioGroup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>

#include <iostream>

namespace {

// The audit rows written since `desde`, as "ACAO|TABELA|CAMPOS".
QStringList linhasDeAuditoria(SqlConnection &db, int desde)
{
    QStringList out;
    QSqlQuery q = db.query("select ACAO, TABELA, CAMPOS from LOG where ID > :pa0 order by ID", {desde});
    while (q.next())
        out << q.value(0).toString().trimmed() + QLatin1Char('|') + q.value(1).toString().trimmed()
                   + QLatin1Char('|') + q.value(2).toString();
    return out;
}

// The rows that record the table's row itself: what was inserted or changed, or a save that
// names nothing ("V"). A screen's own rows of what the user did ("Clicou Salvar Nota ...") go
// beside them.
QStringList registroDaTabela(const QStringList &linhas, const QString &tabela)
{
    QStringList out;
    for (const QString &l : linhas) {
        const QStringList partes = l.split(QLatin1Char('|'));
        if (partes.value(1) != tabela)
            continue;
        const QString campos = l.section(QLatin1Char('|'), 2);
        if (partes.value(0) == QLatin1String("V") || campos.startsWith(QStringLiteral("ID Inseridos"))
            || campos.startsWith(QStringLiteral("Campo Alterados")))
            out << l;
    }
    return out;
}

bool mostrado(const TfFormBase &form, const QWidget *w)
{
    return w->isVisibleTo(&form) && w->isEnabled();
}

// What a user types into a box bound to a field of this kind.
QString textoPara(const Field *f, int vez)
{
    switch (f->dataType()) {
    case FieldType::String:
    case FieldType::FixedChar: {
        const QString t = vez == 0 ? QStringLiteral("REGISTRO DE TESTE") : QStringLiteral("AUDITADO");
        return f->size() > 0 ? t.left(f->size()) : t;
    }
    case FieldType::Date:
    case FieldType::DateTime:
        return QStringLiteral("01/02/2024");
    default:
        return QStringLiteral("1");
    }
}

class RegistryAudit : public EveryRegistryTest
{
protected:
    int ultimoLog() { return scalar("select coalesce(max(ID), 0) from LOG").toInt(); }

    // The bindings of the screen's record page to its main dataset.
    QList<FieldBinding *> ligacoes(TfFormBase &form)
    {
        QList<FieldBinding *> out;
        for (FieldBinding *b : form.pagCadastro->findChildren<FieldBinding *>())
            if (b->dataSet() == form.DsPrinc() && b->widget())
                out << b;
        return out;
    }

    // Fills what the record still needs, as a user would: every required field left empty by
    // the screen's own defaults, through its control on the record page.
    void preenche(TfFormBase &form)
    {
        ClientDataSet *ds = form.DsPrinc();
        for (FieldBinding *b : ligacoes(form)) {
            Field *f = ds->findField(b->fieldName());
            QWidget *w = b->widget();
            if (!f || !f->required() || !f->isNull() || !mostrado(form, w))
                continue;
            if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->isReadOnly())
                UserInput::typeAndLeave(e, textoPara(f, 0));
            else if (auto *d = qobject_cast<QDateEdit *>(w))
                UserInput::typeDate(d, QDate(2024, 2, 1));
            else if (auto *c = qobject_cast<QComboBox *>(w); c && c->count() > 0)
                UserInput::choose(c, c->count() > 1 && c->itemText(0).trimmed().isEmpty() ? 1 : 0);
            else if (auto *r = qobject_cast<RadioGroup *>(w); r && r->button(0))
                UserInput::clickOn(r->button(0));
            else if (auto *k = qobject_cast<QCheckBox *>(w))
                UserInput::clickOn(k);
        }
    }

    // A text field of the record that the user changes: shown, typed into and not a key.
    QLineEdit *textoEditavel(TfFormBase &form, QString *campo)
    {
        ClientDataSet *ds = form.DsPrinc();
        for (FieldBinding *b : ligacoes(form)) {
            auto *e = qobject_cast<QLineEdit *>(b->widget());
            Field *f = ds->findField(b->fieldName());
            if (!e || !f || e->isReadOnly() || !mostrado(form, e) || f->inKey() || !f->isText()
                || f->size() < 8 || !e->inputMask().isEmpty()
                || TfFormBase::secretoNoLog(f->fieldName()))
                continue;
            *campo = f->fieldName();
            return e;
        }
        return nullptr;
    }
};

} // namespace

// Every registry that saves, through its keys as a user saves: a new row writes one audit row
// "I" with the row's first field and its value; a change to a text field writes "U" with that
// field and its new value, never "V". A screen's own rows of what the user clicked may go beside.
TEST_F(RegistryAudit, EverySaveOfEveryRegistryWritesItsAuditRow)
{
    QStringList novos, alterados, naoGravou, falhas;
    everyRegistry([&](const QString &nome, TfFormBase &form) {
        ClientDataSet *ds = form.DsPrinc();
        if (!ds || !mostrado(form, form.tbtnIncluir) || !form.ac_incluir->isEnabled())
            return;
        const QString tabela = form.nomeTabela().left(30);

        // A new row.
        int desde = ultimoLog();
        messages->clear();
        pressOnScreen(&form, Qt::Key_F1);
        if (!ds->isEditing()) {
            naoGravou << nome + QStringLiteral(": F1 não abriu um registro");
            return;
        }
        preenche(form);
        pressOnScreen(&form, Qt::Key_F6);
        if (ds->isEditing() || ds->changeCount() > 0) {
            naoGravou << nome + QStringLiteral(": ") + messages->texts().join(QStringLiteral(" / "));
            form.ac_cancelarExecute();
            return;
        }
        const QString chave = ds->field(0)->fieldName();
        const QStringList inseridas = registroDaTabela(linhasDeAuditoria(db(), desde), tabela);
        if (inseridas.size() != 1 || !inseridas.first().startsWith(QStringLiteral("I|%1|ID Inseridos: %2:").arg(tabela, chave)))
            falhas << nome + QStringLiteral(" (novo): ") + inseridas.join(QStringLiteral(" / "));
        else
            novos << nome;

        // The same row changed: a text field typed over.
        if (!mostrado(form, form.tbtnAlterar) || !form.ac_alterar->isEnabled())
            return;
        desde = ultimoLog();
        messages->clear();
        pressOnScreen(&form, Qt::Key_F2);
        QString campo;
        QLineEdit *edit = ds->isEditing() ? textoEditavel(form, &campo) : nullptr;
        if (!edit) {
            if (ds->isEditing())
                form.ac_cancelarExecute();
            return;
        }
        const QString novo = textoPara(ds->fieldByName(campo), 1);
        UserInput::typeAndLeave(edit, novo);
        pressOnScreen(&form, Qt::Key_F6);
        if (ds->isEditing() || ds->changeCount() > 0) {
            naoGravou << nome + QStringLiteral(" (alteração): ") + messages->texts().join(QStringLiteral(" / "));
            form.ac_cancelarExecute();
            return;
        }
        const QStringList alteradas = registroDaTabela(linhasDeAuditoria(db(), desde), tabela);
        const QString esperada = QStringLiteral("| %1:\"%2\"").arg(campo, novo);
        if (alteradas.size() != 1 || !alteradas.first().startsWith(QStringLiteral("U|%1|Campo Alterados: ").arg(tabela))
            || !alteradas.first().contains(esperada))
            falhas << nome + QStringLiteral(" (alteração de %1): ").arg(campo) + alteradas.join(QStringLiteral(" / "));
        else
            alterados << nome;
    });
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
    std::cout << "new rows audited: " << novos.size() << ", changes audited: " << alterados.size()
              << "\nnot saved by the walk:\n" << naoGravou.join('\n').toStdString() << "\n";
    EXPECT_GE(novos.size(), 20);
    EXPECT_GE(alterados.size(), 15);
}
