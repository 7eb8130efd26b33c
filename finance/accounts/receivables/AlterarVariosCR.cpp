/*
 * Changes the due date, amount, document number or document type of many receivables at once. The
 * search turns the filter fields into an SQL condition and loads cdsConsulta_A_Receber, a dataset
 * shared through receivablesData(), which the grid shows and whose xCheck field holds the marks as
 * S or N. Saving gathers the ids of the marked rows and the new values into an Alteracao, has
 * aplicar() write them in one transaction, and then searches again. FormShow() has to run before
 * either step, because it fills the type combos and m_tipos, which are matched by position.
 */
#include "finance/accounts/receivables/AlterarVariosCR.h"

#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberSpinBox.h"
#include "screens/ConsultaCliente.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"
#include "core/PartyLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Stands for "no date", since a QDateEdit always holds one. It is also the earliest date that Qt's
// date editors accept by default, so it is no plausible due date.
const QDate kSemData(1752, 9, 14);

// Makes a date field that can look empty. Qt shows the special value text when the date equals the
// minimum, so both are set to kSemData. The text is one space because an empty string would turn
// that feature off and show 14/09/1752.
QDateEdit *dataVazia(QWidget *pai, const char *nome)
{
    auto *e = new QDateEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    e->setMinimumDate(kSemData);
    e->setSpecialValueText(QStringLiteral(" "));
    e->setDate(kSemData);
    EntryBehaviour::typeIntoEmptyDate(e);
    return e;
}

// Turns the "no date" mark into a null QDate, so callers need only test isValid(). Read these
// fields through here, or an empty one would count as a date in 1752.
QDate lerData(const QDateEdit *e)
{
    return e->date() == kSemData ? QDate() : e->date();
}

} // namespace

TfAlterarVariosCR::TfAlterarVariosCR(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fAlterarVariosCR"));
    setWindowTitle(QStringLiteral("Alterar vários contas a receber"));
    auto *corpo = new QWidget(this);
    auto *layout = new QVBoxLayout(corpo);
    auto *titulo = new QLabel(QStringLiteral("Alterar vários vencimentos do Contas a Receber"), corpo);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    titulo->setFont(negrito);
    layout->addWidget(titulo);

    auto *filtro = new QGroupBox(QStringLiteral("  Filtro para pesquisa"), corpo);
    auto *gf = new QGridLayout(filtro);
    edtDtInicio = dataVazia(filtro, "edtDtInicio");
    edtDtFim = dataVazia(filtro, "edtDtFim");
    // The asterisk means all clients. The field is read-only, so its text changes only through the
    // client lookup and LabelClienteClick().
    edtCodCliente = new QLineEdit(QStringLiteral("*"), filtro);
    edtCodCliente->setObjectName(QStringLiteral("edtCodCliente"));
    edtCodCliente->setReadOnly(true);
    edtCodCliente->setMaximumWidth(90);
    cboxFiltroSaldo = new QComboBox(filtro);
    cboxFiltroSaldo->setObjectName(QStringLiteral("cboxFiltroSaldo"));
    // bbLocalizarClick() goes by the position of these entries: 1 keeps open titles, 2 settled
    // ones, and 0 adds no condition. Reordering them changes the search.
    cboxFiltroSaldo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Somente com Saldo"),
                               QStringLiteral("Somente Saldados")});
    cboxFiltro = new QComboBox(filtro);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    edtFiltroNumDoc = new QLineEdit(filtro);
    edtFiltroNumDoc->setObjectName(QStringLiteral("edtFiltroNumDoc"));
    bbLocalizar = new QPushButton(QStringLiteral("&Localizar"), filtro);
    bbLocalizar->setObjectName(QStringLiteral("bbLocalizar"));
    gf->addWidget(new QLabel(QStringLiteral("Vencimentos entre:"), filtro), 0, 0);
    gf->addWidget(edtDtInicio, 0, 1);
    gf->addWidget(new QLabel(QStringLiteral("até"), filtro), 0, 2);
    gf->addWidget(edtDtFim, 0, 3);
    gf->addWidget(new QLabel(QStringLiteral("Código do Cliente"), filtro), 0, 4);
    gf->addWidget(edtCodCliente, 0, 5);
    bbLocalizaCliente = new QPushButton(QStringLiteral("..."), filtro);
    bbLocalizaCliente->setObjectName(QStringLiteral("bbLocalizaCliente"));
    bbLocalizaCliente->setMaximumWidth(34);
    LabelCliente = new QPushButton(QStringLiteral("( * ) Para Todos"), filtro);
    LabelCliente->setObjectName(QStringLiteral("LabelCliente"));
    LabelCliente->setFlat(true);
    lblNomeCliente = new QLabel(filtro);
    lblNomeCliente->setObjectName(QStringLiteral("lblNomeCliente"));
    gf->addWidget(bbLocalizaCliente, 0, 6);
    gf->addWidget(LabelCliente, 0, 7);
    gf->addWidget(lblNomeCliente, 0, 8);
    gf->addWidget(new QLabel(QStringLiteral("Filtro de Saldo :"), filtro), 1, 0);
    gf->addWidget(cboxFiltroSaldo, 1, 1);
    gf->addWidget(new QLabel(QStringLiteral("Filtro de Documento :"), filtro), 1, 2);
    gf->addWidget(cboxFiltro, 1, 3);
    gf->addWidget(new QLabel(QStringLiteral("Número do Documento:"), filtro), 1, 4);
    gf->addWidget(edtFiltroNumDoc, 1, 5);
    gf->addWidget(bbLocalizar, 1, 6);
    layout->addWidget(filtro);

    GridMarcar = new DataGrid(corpo);
    GridMarcar->setObjectName(QStringLiteral("GridMarcar"));
    ClientDataSet *lista = receivablesData().cdsConsulta_A_Receber;
    // These captions are set on the fields of the shared dataset, not on the grid. A field the
    // dataset does not have is passed over.
    for (const auto &[campo, titulo] :
         {std::pair{"xCheck", "Marcar"}, {"NOME", "Nome"}, {"NUM_DOCUMENTO", "Nº Documento"},
          {"PARCELA", "Parcela"}, {"PARCELA_DE", "/ De"}, {"DT_VENCIMENTO", "Vencimento"},
          {"VALOR", "Valor"}, {"xSaldoAPagar", "Saldo A Pagar"},
          {"TIPODEDOCUMENTOS", "Tipo de Documento"}})
        if (Field *f = lista->findField(QString::fromLatin1(campo)))
            f->setDisplayLabel(QString::fromUtf8(titulo));
    GridMarcar->setDataSet(lista);
    // xCheck has to stay first, because the click handler connected below toggles the mark only
    // for column 0.
    GridMarcar->dataModel()->setColumns(
        {QStringLiteral("xCheck"), QStringLiteral("NOME"), QStringLiteral("NUM_DOCUMENTO"),
         QStringLiteral("PARCELA"), QStringLiteral("PARCELA_DE"), QStringLiteral("DT_VENCIMENTO"),
         QStringLiteral("VALOR"), QStringLiteral("xSaldoAPagar"), QStringLiteral("TIPODEDOCUMENTOS")});
    GridMarcar->setCheckBoxColumn(QStringLiteral("xCheck"));
    // The grid does not edit the marks itself; GridMarcarCellClick() and the three buttons below
    // write xCheck in the dataset.
    GridMarcar->setReadOnly(true);
    GridMarcar->setMinimumHeight(220);
    layout->addWidget(GridMarcar, 1);
    auto *marcas = new QHBoxLayout;
    sbMTodos = new QPushButton(QStringLiteral("Marcar todos"), corpo);
    sbMTodos->setObjectName(QStringLiteral("sbMTodos"));
    sbDTodos = new QPushButton(QStringLiteral("Desmarcar todos"), corpo);
    sbDTodos->setObjectName(QStringLiteral("sbDTodos"));
    sbInverter = new QPushButton(QStringLiteral("Inverter"), corpo);
    sbInverter->setObjectName(QStringLiteral("sbInverter"));
    for (QPushButton *b : {sbMTodos, sbDTodos, sbInverter})
        marcas->addWidget(b);
    marcas->addStretch(1);
    layout->addLayout(marcas);

    auto *mudar = new QGroupBox(QStringLiteral("Alterar os campos abaixo:"), corpo);
    auto *gm = new QGridLayout(mudar);
    edtNovoVencimento = dataVazia(mudar, "edtNovoVencimento");
    chkFixarDia = new QCheckBox(QStringLiteral("Fixar Dia"), mudar);
    chkFixarDia->setObjectName(QStringLiteral("chkFixarDia"));
    spnDia = new WholeNumberSpinBox(mudar);
    spnDia->setObjectName(QStringLiteral("spnDia"));
    // Days up to 31 are accepted whatever the month; novoVencimento() shortens them for months
    // that have fewer.
    spnDia->setRange(1, 31);
    spnDia->setValue(10);
    edtValorParcela = new QLineEdit(mudar);
    edtValorParcela->setObjectName(QStringLiteral("edtValorParcela"));
    edtValorParcela->setAlignment(Qt::AlignRight);
    EntryBehaviour::typedNumber(edtValorParcela, 15, 2);
    edtNumDocumento = new QLineEdit(mudar);
    edtNumDocumento->setObjectName(QStringLiteral("edtNumDocumento"));
    cboxTipoDocumento = new QComboBox(mudar);
    cboxTipoDocumento->setObjectName(QStringLiteral("cboxTipoDocumento"));
    gm->addWidget(new QLabel(QStringLiteral("Vencimento "), mudar), 0, 0);
    gm->addWidget(edtNovoVencimento, 0, 1);
    gm->addWidget(chkFixarDia, 0, 2);
    gm->addWidget(spnDia, 0, 3);
    gm->addWidget(new QLabel(QStringLiteral("Valor Parcela"), mudar), 0, 4);
    gm->addWidget(edtValorParcela, 0, 5);
    gm->addWidget(new QLabel(QStringLiteral("Nº Documento"), mudar), 1, 0);
    gm->addWidget(edtNumDocumento, 1, 1);
    gm->addWidget(new QLabel(QStringLiteral("Tipo do Documento"), mudar), 1, 2);
    gm->addWidget(cboxTipoDocumento, 1, 3, 1, 3);
    layout->addWidget(mudar);
    Gauge = new QProgressBar(corpo);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setVisible(false);
    layout->addWidget(Gauge);
    // Places the body at position 1 of the layout built by the base form, with the stretch, so it
    // takes the spare height.
    if (auto *principal = qobject_cast<QVBoxLayout *>(this->layout()))
        principal->insertWidget(1, corpo, 1);
    resize(1000, 640);

    connect(bbLocalizar, &QPushButton::clicked, this, [this] { bbLocalizarClick(); });
    connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { bbLocalizaClienteClick(); });
    connect(LabelCliente, &QPushButton::clicked, this, [this] { LabelClienteClick(); });
    connect(sbMTodos, &QPushButton::clicked, this, [this] { sbMTodosClick(); });
    connect(sbDTodos, &QPushButton::clicked, this, [this] { sbDTodosClick(); });
    connect(sbInverter, &QPushButton::clicked, this, [this] { sbInverterClick(); });
    connect(GridMarcar, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (i.column() == 0)
            GridMarcarCellClick(i.row());
    });
}

void TfAlterarVariosCR::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    ClientDataSet *tipos = financeLookups().cdsTipoDocumento;
    // Closing first makes open() load the document types again each time the form is shown.
    if (tipos->active())
        tipos->close();
    tipos->open();
    // m_tipos runs parallel to the combo entries, with 0 in front for "Nenhum". With types 5 and 8
    // it becomes {0, 5, 8}, so combo index 2 gives id 8. Any change to the entries must be made in
    // both lists.
    m_tipos = {0};
    QStringList nomes{QStringLiteral("Nenhum")};
    for (tipos->first(); !tipos->eof(); tipos->next()) {
        m_tipos << tipos->fieldByName(QStringLiteral("ID"))->asInteger();
        nomes << tipos->fieldByName(QStringLiteral("DESCRICAO"))->asString();
    }
    // Both combos get the same entries, so one m_tipos serves the filter and the new value alike.
    // Refilling them also puts both back to "Nenhum" on every show.
    for (QComboBox *c : {cboxFiltro, cboxTipoDocumento}) {
        c->clear();
        c->addItems(nomes);
        c->setCurrentIndex(0);
    }
}

// Builds the condition piece by piece. Each piece opens with " and", so the text can only follow a
// condition that is already in the query. The company is always included; an empty filter adds
// nothing.
void TfAlterarVariosCR::bbLocalizarClick()
{
    const int empresa = clientSession().idEmpresa_DM;
    QString sql = QStringLiteral(" and LAR.ID_EMPRESA = %1").arg(empresa);
    const QString cliente = edtCodCliente->text().trimmed();
    if (cliente != QLatin1String("*") && !cliente.isEmpty())
        sql += QStringLiteral(" and LAR.ID_CLIENTE = %1").arg(cliente.toInt());
    // Matches the whole document number, not a part of it; QuotedStr makes the typed text an SQL
    // literal.
    if (!edtFiltroNumDoc->text().trimmed().isEmpty())
        sql += QStringLiteral(" and LAR.NUM_DOCUMENTO = ") + QuotedStr(edtFiltroNumDoc->text().trimmed());
    // A partly paid title counts as open: with 40 paid of 100 it appears under index 1, while 100
    // or 120 paid puts it under index 2.
    if (cboxFiltroSaldo->currentIndex() == 1)
        sql += QStringLiteral(" and LAR.TOTAL_PAGO < LAR.VALOR ");
    else if (cboxFiltroSaldo->currentIndex() == 2)
        sql += QStringLiteral(" and LAR.TOTAL_PAGO >= LAR.VALOR ");
    if (cboxFiltro->currentIndex() > 0)
        sql += QStringLiteral(" and LAR.ID_TIPO_DOCUMENTO = %1").arg(m_tipos.value(cboxFiltro->currentIndex()));
    // Writes the date as year-month-day, whatever format the screen displays. Both limits are
    // inclusive and either may be given alone, so only a start date finds everything due from that
    // day on.
    auto dataSql = [](const QDate &d) {
        return QStringLiteral("CAST('%1' AS DATE)").arg(d.toString(QStringLiteral("yyyy-MM-dd")));
    };
    if (lerData(edtDtInicio).isValid())
        sql += QStringLiteral(" and LAR.DT_VENCIMENTO >= ") + dataSql(lerData(edtDtInicio));
    if (lerData(edtDtFim).isValid())
        sql += QStringLiteral(" and LAR.DT_VENCIMENTO <= ") + dataSql(lerData(edtDtFim));
    // Only the value S selects RAZAO; a missing setting or any other value falls back to NOME.
    const Field *razao = clientSession().cdsConfiguracoesGerais->findField(QStringLiteral("CONTA_RECEBER_VER_RAZAO"));
    receivablesData().SelecionarLancamento_A_Receber(
        sql, QStringLiteral(" order by C.id, LAR.DT_VENCIMENTO"),
        razao && razao->asString() == QLatin1String("S") ? QStringLiteral("RAZAO")
                                                         : QStringLiteral("NOME"));
}

// The lookup leaves its result in the shared cdsConsCliente, which is read here and then closed.
// Cancelling returns before anything is touched, so the earlier client filter stays.
void TfAlterarVariosCR::bbLocalizaClienteClick()
{
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    const bool confirmou = TfConsultaCliente::escolher(this);
    if (!confirmou)
        return;
    if (cli->active() && !cli->isEmpty()) {
        edtCodCliente->setText(cli->fieldByName(QStringLiteral("ID"))->asString());
        lblNomeCliente->setText(cli->fieldByName(QStringLiteral("NOME"))->asString());
    } else {
        lblNomeCliente->setText(QStringLiteral("Nenhum registro encontrado."));
    }
    cli->close();
}

void TfAlterarVariosCR::LabelClienteClick()
{
    edtCodCliente->setText(QStringLiteral("*"));
    lblNomeCliente->clear();
}

// Toggles the mark of one row. Any value other than S, an empty one included, becomes S, so the
// first click on an unmarked row marks it.
void TfAlterarVariosCR::GridMarcarCellClick(int row)
{
    ClientDataSet *ds = receivablesData().cdsConsulta_A_Receber;
    if (!ds->active() || ds->isEmpty())
        return;
    // View rows count from 0 and record numbers from 1, so row 0 is record 1. The dataset must
    // stand on the clicked record before edit().
    ds->setRecNo(row + 1);
    Field *marca = ds->fieldByName(QStringLiteral("xCheck"));
    ds->edit();
    marca->setAsString(marca->asString() == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S"));
    ds->post();
}

// Marks or unmarks every loaded row by walking the shared dataset, which moves the current record;
// the last step puts it back on the first row, not on the one the user had selected.
void TfAlterarVariosCR::MarcarDesmarcarTodos(bool marcar)
{
    ClientDataSet *ds = receivablesData().cdsConsulta_A_Receber;
    if (!ds->active())
        return;
    for (ds->first(); !ds->eof(); ds->next()) {
        ds->edit();
        ds->fieldByName(QStringLiteral("xCheck"))->setAsString(marcar ? QStringLiteral("S") : QStringLiteral("N"));
        ds->post();
    }
    ds->first();
}

void TfAlterarVariosCR::sbMTodosClick() { MarcarDesmarcarTodos(true); }
void TfAlterarVariosCR::sbDTodosClick() { MarcarDesmarcarTodos(false); }

void TfAlterarVariosCR::sbInverterClick()
{
    ClientDataSet *ds = receivablesData().cdsConsulta_A_Receber;
    if (!ds->active())
        return;
    // Flips each row by the same rule as a single click: S becomes N, anything else becomes S.
    for (ds->first(); !ds->eof(); ds->next()) {
        Field *marca = ds->fieldByName(QStringLiteral("xCheck"));
        ds->edit();
        marca->setAsString(marca->asString() == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S"));
        ds->post();
    }
    ds->first();
}

// Takes the new date if one was given, otherwise the title's current one, and then replaces the
// day if it is fixed. With day 31 and no new date, 15/02/2023 becomes 28/02/2023; with a new date
// of 20/03/2024 and day 10 the result is 10/03/2024. With neither, the current date comes back
// unchanged.
QDate TfAlterarVariosCR::novoVencimento(const QDate &atual, const Alteracao &a)
{
    QDate d = a.vencimento.isValid() ? a.vencimento : atual;
    // Capping at the month's length matters because QDate built from a day such as 31 February is
    // invalid.
    if (a.fixarDia && d.isValid())
        d = QDate(d.year(), d.month(), std::min(*a.fixarDia, d.daysInMonth()));
    return d;
}

// Updates all the ids in one transaction. The commit comes after the last row, so an Error on any
// row skips it, shows the message and returns false. An empty list changes nothing and still
// returns true.
bool TfAlterarVariosCR::aplicar(const QList<int> &ids, int idEmpresa, const Alteracao &a)
{
    SqlConnection &c = *serverConnections().Conexao;
    try {
        SqlTransaction tx(c);
        for (int id : ids) {
            // Read for each title because fixing the day keeps that title's own month and year.
            const QDate atual = c.value(QStringLiteral("SELECT DT_VENCIMENTO FROM LANCAMENTO_A_RECEBER "
                                                       "WHERE ID = :pa0 AND ID_EMPRESA = :pa1"),
                                        {id, idEmpresa})
                                    .toDate();
            // A null parameter makes COALESCE keep the stored value, which is how a field left
            // blank on the screen stays unchanged. An amount of 0, an empty number and type 0 are
            // therefore "no change" and cannot be written as values. The due date needs no
            // COALESCE, since novoVencimento() already falls back to the current one. DATA_ALT is
            // written for every title in the list, even if nothing else differs.
            c.execute(QStringLiteral("UPDATE LANCAMENTO_A_RECEBER SET DT_VENCIMENTO = :pa0, "
                                     "VALOR = COALESCE(:pa1, VALOR), NUM_DOCUMENTO = COALESCE(:pa2, "
                                     "NUM_DOCUMENTO), ID_TIPO_DOCUMENTO = COALESCE(:pa3, "
                                     "ID_TIPO_DOCUMENTO), DATA_ALT = :pa4 WHERE ID = :pa5 AND "
                                     "ID_EMPRESA = :pa6"),
                      {novoVencimento(atual, a),
                       a.valor > 0 ? QVariant(Format::roundHalfAway(a.valor, 2)) : QVariant(QMetaType(QMetaType::Double)),
                       a.numDocumento.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(a.numDocumento),
                       a.idTipoDocumento > 0 ? QVariant(a.idTipoDocumento) : QVariant(QMetaType(QMetaType::Int)),
                       businessClock().agora(), id, idEmpresa});
        }
        tx.commit();
        return true;
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Ocorreu um erro ao alterar os vencimentos!Erro: ") + e.message());
        return false;
    }
}

// Collects the marked ids first and only then touches the database, so the walk through the
// dataset is over before any title changes.
void TfAlterarVariosCR::bbGravarClick()
{
    ClientDataSet *ds = receivablesData().cdsConsulta_A_Receber;
    QList<int> ids;
    if (ds->active()) {
        // The bar counts all the loaded rows as they are scanned, not just the marked ones, and it
        // is full before the updates begin.
        Gauge->setRange(0, ds->recordCount());
        Gauge->setValue(0);
        Gauge->setVisible(true);
        for (ds->first(); !ds->eof(); ds->next()) {
            if (ds->fieldByName(QStringLiteral("xCheck"))->asString() == QLatin1String("S"))
                ids << ds->fieldByName(QStringLiteral("ID"))->asInteger();
            Gauge->setValue(Gauge->value() + 1);
        }
    }
    Alteracao a;
    a.vencimento = lerData(edtNovoVencimento);
    // Left unset when the box is not ticked, which tells novoVencimento() to keep the day of the
    // date.
    if (chkFixarDia->isChecked())
        a.fixarDia = spnDia->value();
    bool ok = false;
    const double valor = Format::typedValue(edtValorParcela->text().trimmed(), &ok);
    // Text that is not a number, such as a blank field, becomes 0, which aplicar() takes as "keep
    // the amount".
    a.valor = ok ? valor : 0;
    a.numDocumento = edtNumDocumento->text().trimmed();
    // Index 0, "Nenhum", gives 0, and so does an index outside the list, because QList::value()
    // returns a default there; both leave the type unchanged.
    a.idTipoDocumento = m_tipos.value(cboxTipoDocumento->currentIndex());
    const bool feito = aplicar(ids, clientSession().idEmpresa_DM, a);
    Gauge->setVisible(false);
    // On failure the list is not reloaded, so the marks and typed values remain for another try.
    if (!feito)
        return;
    Messages::information(QStringLiteral("Processo concluído com sucesso!"));
    // Searches again with the same filters, so the grid shows the saved values. A title may drop
    // out of the list, for example when its new due date lies after the end date of the filter.
    bbLocalizarClick();
}
