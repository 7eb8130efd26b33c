/*
 * Runs the sellers' registry: a list of the current company's sellers, the selected record on the
 * first tab, and further tabs with that seller's sales, regions and other activity. The tabs hold
 * no data of their own; they show datasets shared with other screens, queried again for the
 * selected seller when a tab is opened or the record moves, but not by a tab change while a record
 * is being edited. Saving runs in a fixed order: checks, dates, the base's save, a default region,
 * then copies for other companies. Because the datasets are shared, closing the screen reloads
 * what others rely on.
 */
#include "sales/sellers/CadVendedor.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/ParamRelDinamico.h"
#include "core/ScreenProgress_Informar.h"
#include "core/ScreenRegistry.h"
#include "core/SenhaMaster.h"
#include "core/Utilities.h"
#include "customers/CustomersData.h"
#include "customers/RelVendedor.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "sales/reports/RelCupomResumidoPeriodo.h"
#include "customers/reports/RelVendedor_Regiao.h"
#include "customers/reports/DMRelClient.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "core/SaleRecords.h"
#include "sales/VisualizaItensCupom.h"
#include "screens/ReferenceRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The dataset belongs to the customers module, not to this screen, so a condition or reload
// applied through it is seen by whoever else uses it.
ClientDataSet *vendedor()
{
    return customersData().cdsVendedor;
}

// Reads one general setting, loading the settings first if they are closed. A missing row or field
// gives an empty string, so a comparison with "S" or "N" fails and the option it guards does not
// apply. The trim lets a value padded with blanks still compare equal.
QString configuracao(const char *campo)
{
    ClientDataSet *config = clientSession().cdsConfiguracoesGerais;
    if (!config->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    if (!config->active() || config->isEmpty())
        return {};
    const Field *f = config->findField(QString::fromLatin1(campo));
    return f ? f->asString().trimmed() : QString();
}

QLabel *rotulo(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TfCadVendedor::TfCadVendedor(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadVendedor"));
    setWindowTitle(QStringLiteral("Vendedor(a)"));
    // Lists the sellers of the current company only. This comes before the labels and bindings
    // below, which look up fields of this dataset.
    customersData().Seleciona_Vendedor(QStringLiteral(" and ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM),
                                       QStringLiteral(" Order By ID_EMPRESA,NOME"));
    ClientDataSet *ds = vendedor();
    // The captions are set on the fields because the grid's columns further down are given by
    // field name alone.
    for (const auto &[campo, titulo] :
         {std::pair{"ID", "Código"}, {"NOME", "Nome"}, {"CELULAR1", "Celular"}, {"FONE1", "Telefone"},
          {"CPF", "CPF"}})
        ds->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf8(titulo));
    setDsPrinc(ds);
    setSenhaParaExcluir(QStringLiteral("VENDEDOR_EXCLUIR_SENHA"));
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("CELULAR1"),
                                   QStringLiteral("FONE1"), QStringLiteral("CPF")});

    // --- the record, on the first tab ---------------------------------------------------------
    auto edit = [&](const char *name, const char *field) { return criarCampo(GroupBox1, name, ds, field); };
    GroupBox1->setTitle(QStringLiteral("  Dados do Vendedor(a)  "));
    auto *dados = new QGridLayout(GroupBox1);
    // Each pair takes two grid columns, the caption in coluna and the field from the next one on.
    // For example, par(0, 2, ..., 3) puts the caption in column 2 and lets the name run over
    // columns 3 to 5.
    auto par = [&](int linha, int coluna, const QString &texto, QWidget *campo, int span = 1) {
        dados->addWidget(new QLabel(texto, GroupBox1), linha, coluna);
        dados->addWidget(campo, linha, coluna + 1, 1, span);
    };
    DBEditID = edit("DBEditID", "ID");
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(90);
    DBEditNome = edit("DBEditNome", "NOME");
    DBEditNome->setMaxLength(50);
    setUpperCaseInput(DBEditNome);
    DBEditEndereco = edit("DBEditEndereco", "ENDERECO");
    DBEditNumero = edit("DBEditNumero", "ENDERECONUM");
    DBEditNumero->setMaximumWidth(90);
    DBEditComplemento = edit("DBEditComplemento", "COMPLEMENTO");
    DBEditBairro = edit("DBEditBairro", "BAIRRO");
    // Shows the city's accented name and stores its ID. The list comes from cdsMunicipio, which
    // FormShow opens if it is still closed.
    dblIDMunicipio = new QComboBox(GroupBox1);
    dblIDMunicipio->setObjectName(QStringLiteral("dblIDMunicipio"));
    FieldBinding::bindLookup(dblIDMunicipio, ds, QStringLiteral("ID_MUNICIPIO"), referenceLookups().cdsMunicipio,
                             QStringLiteral("ID"), QStringLiteral("NOMEACENTUADO"));
    // Read-only because the state follows from the city: it is filled when a city is chosen, or
    // with the default city of a new record.
    DBEditUF = edit("DBEditUF", "UF");
    DBEditUF->setReadOnly(true);
    DBEditUF->setMaximumWidth(50);
    DBEditCEP = edit("DBEditCEP", "CEP");
    DBEditCEP->setMaximumWidth(110);
    DBEditFone1 = edit("DBEditFone1", "FONE1");
    DBEditFone2 = edit("DBEditFone2", "FONE2");
    DBEditFax1 = edit("DBEditFax1", "FAX1");
    DBEditFax2 = edit("DBEditFax2", "FAX2");
    DBEditCelular1 = edit("DBEditCelular1", "CELULAR1");
    DBEditCelular2 = edit("DBEditCelular2", "CELULAR2");
    DBEditEmail1 = edit("DBEditEmail1", "EMAIL1");
    DBEditEmail2 = edit("DBEditEmail2", "EMAIL2");
    // Keeps e-mails in lower case as they are typed. textEdited fires for the user's typing and
    // not for setText, so the correction inside does not call itself again.
    for (QLineEdit *e : {DBEditEmail1, DBEditEmail2})
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            if (t != t.toLower()) {
                // setText moves the cursor to the end, so the position is put back; otherwise a
                // capital typed in the middle would throw the user to the end of the address.
                const int pos = e->cursorPosition();
                e->setText(t.toLower());
                e->setCursorPosition(pos);
            }
        });
    DBEditCPF = edit("DBEditCPF", "CPF");
    DBEditCPF->setMaximumWidth(150);
    DBEditRG = edit("DBEditRG", "RG");
    DBEditRG->setMaximumWidth(150);
    DBEditNascimento = edit("DBEditNascimento", "DTNASCIMENTO");
    DBEditNascimento->setMaximumWidth(110);
    DBEditComissao = edit("DBEditComissao", "COMISSAO");
    DBEditComissao->setMaximumWidth(90);
    // Shown but not typed: ac_salvarExecute stamps it on each save.
    DBEditDataAlt = edit("DBEditDataAlt", "DATA_ALT");
    DBEditDataAlt->setReadOnly(true);
    DBCheckBoxAtivo = new QCheckBox(QStringLiteral("Vendedor(a) Ativo"), GroupBox1);
    DBCheckBoxAtivo->setObjectName(QStringLiteral("DBCheckBoxAtivo"));
    FieldBinding::bind(DBCheckBoxAtivo, ds, QStringLiteral("ATIVO"));
    par(0, 0, QStringLiteral("Código"), DBEditID);
    par(0, 2, QStringLiteral("Nome"), DBEditNome, 3);
    par(1, 0, QStringLiteral("CPF"), DBEditCPF);
    par(1, 2, QStringLiteral("RG"), DBEditRG);
    par(1, 4, QStringLiteral("Data Nascimento"), DBEditNascimento);
    par(2, 0, QStringLiteral("Endereço"), DBEditEndereco, 3);
    par(2, 4, QStringLiteral("Número"), DBEditNumero);
    par(3, 0, QStringLiteral("Complemento"), DBEditComplemento);
    par(3, 2, QStringLiteral("Bairro"), DBEditBairro);
    par(3, 4, QStringLiteral("CEP"), DBEditCEP);
    par(4, 0, QStringLiteral("Selecione o Municipio"), dblIDMunicipio, 3);
    par(4, 4, QStringLiteral("UF"), DBEditUF);
    par(5, 0, QStringLiteral("Telefone 1"), DBEditFone1);
    par(5, 2, QStringLiteral("Telefone 2"), DBEditFone2);
    par(5, 4, QStringLiteral("% Comissão"), DBEditComissao);
    par(6, 0, QStringLiteral("Fax 1"), DBEditFax1);
    par(6, 2, QStringLiteral("Fax 2"), DBEditFax2);
    par(6, 4, QStringLiteral("Alterado em"), DBEditDataAlt);
    par(7, 0, QStringLiteral("Celular 1"), DBEditCelular1);
    par(7, 2, QStringLiteral("Celular 2"), DBEditCelular2);
    dados->addWidget(DBCheckBoxAtivo, 7, 5);
    par(8, 0, QStringLiteral("e-mail 1"), DBEditEmail1, 3);
    par(9, 0, QStringLiteral("e-mail 2"), DBEditEmail2, 3);
    dados->setColumnStretch(1, 1);
    dados->setColumnStretch(3, 1);
    // Row 10 lies below the last used row and takes the spare height, which keeps the fields
    // together at the top.
    dados->setRowStretch(10, 1);

    // --- the tabs: the record first, then what the seller did ----------------------------------
    auto *cadastro = new QVBoxLayout(tshCadastroExtra);
    cadastro->addWidget(GroupBox1);
    // The first two tabs already exist and are renamed by index; the sales and region tabs are
    // appended after them.
    PaginaExtra->setTabText(0, QStringLiteral("Cadastro"));
    PaginaExtra->setTabText(1, QStringLiteral("Consignado Vendedor"));
    montaAbaConsignado();
    // The page is kept as a pointer because recarregaAbaAtiva and mostraAbas recognise a tab by
    // its widget, not by its position.
    tsVendasVendedor = montaAbaVendas();
    PaginaExtra->addTab(tsVendasVendedor, QStringLiteral("Vendas / Pré Vendas Vendedor"));
    tbsRegiaoVendedor = montaAbaRegiao();
    PaginaExtra->addTab(tbsRegiaoVendedor, QStringLiteral("Região do Vendedor"));
    montaAbasModulos();
    PaginaExtra->setVisible(true);
    PaginaExtra->setUsesScrollButtons(true);
    // Connected after the tabs are built, so that adding them cannot start a reload. On a change
    // of tab the toolbar is switched first, to the record's or the history's, and then the tab's
    // data is read.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        Handlers::run([this] {
            QWidget *aba = PaginaExtra->currentWidget();
            if (aba == tshCadastroExtra) {
                barraCadastro(this);
                return;
            }
            barraHistorico(this);
            // A record being edited may not be saved yet, so its tabs have nothing dependable to
            // query; the toolbar has changed by now, but the data stays as it was.
            if (vendedor()->isEditing())
                return;
            recarregaAbaAtiva();
        });
    });

    // Fires on Enter or when the field loses focus, so the CPF is checked once it is complete and
    // not at each key.
    Handlers::connect(DBEditCPF, &QLineEdit::editingFinished, this, [this] { DBEditCPFExit(); });
    // activated answers to the user's own choice only. Moving to another seller changes the combo
    // without firing it, so browsing never rewrites a state.
    Handlers::connect(dblIDMunicipio, &QComboBox::activated, this, [this] { dblIDMunicipioExit(); });
}

// Zero stands for no selected seller (list closed or empty); the methods that query or write by
// seller test for it.
int TfCadVendedor::idVendedor() const
{
    ClientDataSet *ds = vendedor();
    return ds->active() && !ds->isEmpty() ? ds->fieldByName(QStringLiteral("ID"))->asInteger() : 0;
}

// Follows the same rule as idVendedor, with an empty name when no seller is selected.
QString TfCadVendedor::nomeVendedor() const
{
    ClientDataSet *ds = vendedor();
    return ds->active() && !ds->isEmpty() ? ds->fieldByName(QStringLiteral("NOME"))->asString() : QString();
}

// Opens the cities and the settings before the base shows the form, as the city combo and the
// rules for new and saved records depend on them.
void TfCadVendedor::FormShow()
{
    if (!referenceLookups().cdsMunicipio->active())
        referenceLookups().cdsMunicipio->open();
    if (!clientSession().cdsConfiguracoesGerais->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    TfFormBase::FormShow();
}

void TfCadVendedor::FormClose()
{
    // Other screens read every seller and the settings again, as this screen left them.
    ReferenceRegistry::fechaRelendo(*this, [this] { TfFormBase::FormClose(); }, [] {
        // In a client dataset -1 asks for all rows at once instead of packets.
        vendedor()->setPacketRecords(-1);
        // Closed first so that the next call reads the settings from the database again instead of
        // keeping the loaded rows.
        clientSession().cdsConfiguracoesGerais->close();
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    });
}

// Called with false when a record is added or changed, and with true after a cancel or a
// successful save. A refused save leaves the tab hidden, since the record is still being edited.
void TfCadVendedor::mostraAbas(bool mostrar)
{
    // While the record is typed the region tab stays hidden; the others follow the record.
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tbsRegiaoVendedor), mostrar);
}

void TfCadVendedor::ac_incluirExecute()
{
    // The base goes first because it starts the insert; the default values below need the new
    // record to write into.
    TfFormBase::ac_incluirExecute();
    // Besides showing the fields, leaving another tab fires currentChanged, which brings back the
    // record's toolbar.
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    mostraAbas(false);
    ClientDataSet *ds = vendedor();
    ds->fieldByName(QStringLiteral("ATIVO"))->setAsString(QStringLiteral("S"));
    ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
    // The default city applies only if the setting is "S". Its state has to be written here as
    // well, because dblIDMunicipioExit runs only when the user picks a city.
    if (configuracao("CLIENTE_MUNICIPIO_PADRAO") == QLatin1String("S")) {
        const int municipio = configuracao("CLIENTE_ID_MUNICIPIO_PADRAO").toInt();
        ds->fieldByName(QStringLiteral("ID_MUNICIPIO"))->setValue(municipio);
        ds->fieldByName(QStringLiteral("UF"))
            ->setValue(referenceLookups().cdsMunicipio->lookup(QStringLiteral("ID"), municipio, QStringLiteral("UF")));
    }
    DBEditNome->setFocus();
}

// Takes the same steps as a new record, without default values: the base starts the edit, then the
// record tab comes forward and the region tab is hidden.
void TfCadVendedor::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    mostraAbas(false);
    DBEditNome->setFocus();
}

void TfCadVendedor::ac_cancelarExecute()
{
    // The base cancels first, so the dataset has left editing before the region tab can be opened
    // again.
    TfFormBase::ac_cancelarExecute();
    mostraAbas(true);
}

// Checks the record, stamps its dates, saves it through the base and then does the work that needs
// a stored seller. The checks stop at the first failure: no return follows recusarCampo, so they
// depend on it leaving the method.
void TfCadVendedor::ac_salvarExecute()
{
    ClientDataSet *ds = vendedor();
    if (!ds->isEditing())
        return;
    // The CPF is required only if the setting is "S". Counting digits alone makes a field that
    // holds nothing but mask punctuation count as empty; the CEP below is tested the same way, but
    // without a setting.
    if (configuracao("VENDEDOR_CPFCNPJ") == QLatin1String("S")
        && Format::onlyDigits(DBEditCPF->text()).isEmpty())
        recusarCampo(QStringLiteral("Atenção...\nÉ necessário informar o CPF ."), DBEditCPF);
    if (Format::onlyDigits(DBEditCEP->text()).isEmpty())
        recusarCampo(QStringLiteral("Atenção...\nÉ necessário informar o CEP."), DBEditCEP);
    if (ds->fieldByName(QStringLiteral("ID_MUNICIPIO"))->isNull())
        recusarCampo(QStringLiteral("Atenção...\nÉ necessário informar o Municipio."),
                     dblIDMunicipio);
    if (DBEditNome->text().trimmed().isEmpty())
        recusarCampo(QStringLiteral("Atenção...\nÉ necessário informar o Nome."), DBEditNome);
    if (ds->fieldByName(QStringLiteral("DTNASCIMENTO"))->isNull())
        recusarCampo(QStringLiteral("Atenção...\nÉ necessário informar a Data de Nascimento."),
                     DBEditNascimento);
    const QDateTime agora = QDateTime::currentDateTime();
    // The registration date is written for a new record or where it is missing, so changing a
    // seller keeps the original one. DATA_ALT below is renewed on each save.
    if (ds->state() == DataSetState::Insert || ds->fieldByName(QStringLiteral("DTCADASTRO"))->isNull())
        ds->fieldByName(QStringLiteral("DTCADASTRO"))->setValue(agora.date());
    ds->fieldByName(QStringLiteral("DATA_ALT"))->setValue(agora.date());
    // A record that has no company yet is assigned to the current one.
    if (ds->fieldByName(QStringLiteral("ID_EMPRESA"))->isNull())
        ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
    TfFormBase::ac_salvarExecute();
    if (ds->isEditing())
        return; // the database refused the record
    // Reached only when the record has left editing, so the seller is stored. The copy must come
    // last: it reloads the list from which criaRegiaoPadrao takes the seller's ID and name.
    mostraAbas(true);
    criaRegiaoPadrao();
    copiaParaOutrasEmpresas();
}

// Gives a seller without any region in the company a first one. It works on the selected record,
// so the list must still stand on the seller just saved.
void TfCadVendedor::criaRegiaoPadrao()
{
    const int id = idVendedor();
    if (id == 0)
        return;
    // A local window: it disappears when the method ends, whichever return is taken.
    TfScreenProgress_Informar janela(this);
    janela.lblInformacao->setText(QStringLiteral("Verificar Região Padrão para o Vendedor(a)..."));
    janela.show();
    // True when the seller already has a region in the company.
    if (customersData().VendedorSemRegiao(id))
        return;
    janela.lblInformacao->setText(QStringLiteral("Criando Região Padrão para o Vendedor(a)..."));
    // Loads this seller's regions first, so that the new row is appended to that seller's set and
    // not to whatever the shared dataset held before.
    customersData().SelecionaRegiaoVendedor(clientSession().idEmpresa_DM, id);
    ClientDataSet *regiao = customersData().cdsVendedor_Regiao;
    regiao->append();
    regiao->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
    regiao->fieldByName(QStringLiteral("ID_VENDEDOR"))->setValue(id);
    // The name is cut to 70 characters, so with the 27 of the prefix the description has at most
    // 97.
    regiao->fieldByName(QStringLiteral("DESCRICAO"))
        ->setAsString(QStringLiteral("REGIAO PADRAO DO VENDEDOR: ") + nomeVendedor().left(70));
    regiao->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
    // post only stores the row in memory; applyUpdates sends it to the database, with 0 meaning
    // that no error is tolerated.
    regiao->post();
    regiao->applyUpdates(0);
}

// Repeats the saved seller in the other companies, but only if the setting is exactly "N"; an
// empty or missing setting copies nothing.
void TfCadVendedor::copiaParaOutrasEmpresas()
{
    if (configuracao("VER_CLIENTE_EMPRESA") != QLatin1String("N"))
        return;
    const int id = idVendedor();
    if (id == 0
        || !customersData().SelecionarEmpresasDiferentedaCorrente(clientSession().idEmpresa_DM))
        return;
    // The company IDs are gathered before anything else is called, because cdsAuxiliar__ is a
    // shared dataset and the loop that writes must not depend on its cursor.
    QList<int> empresas;
    ClientDataSet *aux = clientSession().cdsAuxiliar__;
    for (aux->first(); !aux->eof(); aux->next())
        empresas << aux->fieldByName(QStringLiteral("ID"))->asInteger();
    if (empresas.isEmpty())
        return;
    // The reload leaves the saved seller alone in the list, as the copy reads it from there.
    customersData().Seleciona_Vendedor(QStringLiteral(" and ID = %1").arg(id), QStringLiteral(" order by id "));
    for (int empresa : empresas)
        customersData().AlterarInserirVendedor(id, empresa);
}

// A seller for whom VendedorComVendas answers true is not deleted, and the base is not reached.
// With no seller selected the request goes straight on to the base.
void TfCadVendedor::ac_excluirExecute()
{
    const int id = idVendedor();
    if (id != 0 && customersData().VendedorComVendas(id))
        return;
    TfFormBase::ac_excluirExecute();
}

// Queries the data of the visible tab alone, so moving through the list costs one tab's reading
// and not that of the whole set. The record tab matches no branch: its fields are bound to the
// dataset and follow it without a reload.
void TfCadVendedor::recarregaAbaAtiva()
{
    QWidget *aba = PaginaExtra->currentWidget();
    if (aba == tshHistorio)
        tshHistorioShow();
    else if (aba == tsVendasVendedor)
        tsVendasVendedorShow();
    else if (aba == tbsRegiaoVendedor)
        tbsRegiaoVendedorShow();
    else if (aba == tbsLotes)
        tbsLotesShow();
    else if (aba == tbsAgendamento)
        tbsAgendamentoShow();
    else if (aba == tbsOrcamentoEventos)
        tbsOrcamentoEventosShow();
}

// As in the other three navigation methods, the base moves the record first; the reload then reads
// the ID of the seller arrived at, not of the one just left.
void TfCadVendedor::ac_nav_primeiroExecute()
{
    TfFormBase::ac_nav_primeiroExecute();
    recarregaAbaAtiva();
}

void TfCadVendedor::ac_nav_anteriorExecute()
{
    TfFormBase::ac_nav_anteriorExecute();
    recarregaAbaAtiva();
}

void TfCadVendedor::ac_nav_proximoExecute()
{
    TfFormBase::ac_nav_proximoExecute();
    recarregaAbaAtiva();
}

void TfCadVendedor::ac_nav_ultimoExecute()
{
    TfFormBase::ac_nav_ultimoExecute();
    recarregaAbaAtiva();
}

// Runs on leaving the field. An empty CPF passes here, because whether it is required is decided
// on saving; anything typed must have 11 digits and pass ValidaCPF.
void TfCadVendedor::DBEditCPFExit()
{
    ClientDataSet *ds = vendedor();
    const QString cpf = Format::onlyDigits(DBEditCPF->text());
    if (!ds->isEditing() || cpf.isEmpty())
        return;
    if (cpf.size() != 11 || !ValidaCPF(cpf))
        recusarCampo(QStringLiteral("Atenção.. o CPF digitado é inválido."), DBEditCPF);
    // The check above uses the bare digits, while this lookup takes the CPF as the field holds it.
    // The record's own ID goes along, and the last condition limits the lookup to the current
    // company.
    customersData().LocalizaDocPessoaDinamico(QStringLiteral("VENDEDOR"), QStringLiteral("ID,NOME"), QStringLiteral("CPF"),
                                              ds->fieldByName(QStringLiteral("CPF"))->asString(),
                                              ds->fieldByName(QStringLiteral("ID"))->asInteger(),
                                              QStringLiteral(" AND ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM));
}

// The UF edit is read-only, so this is how the user's choice of a city reaches the state.
void TfCadVendedor::dblIDMunicipioExit()
{
    copiarUFDoMunicipio(vendedor(), DBEditUF,
                        QStringLiteral("Atenção.. o UF digitado é inválido."));
}

// Prints according to the visible page: the record page gives one seller, read by a query of its
// own, and the list page gives the list as it is loaded, with its condition and order.
void TfCadVendedor::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    ClientDataSet *lista = vendedor();
    // Held in a local variable so that it lasts until the method returns, through the modal
    // preview of either branch.
    ListaSuspensa suspensa(lista);
    if (Paginas->currentWidget() == pagCadastro) {
        // The order of the tests matters: with no seller selected the query is not run, and the
        // result is looked at only after the query has succeeded.
        if (idVendedor() == 0 || !DMRelClient->SelecionaVendedorID(idVendedor())
            || DMRelClient->cdsRelVendedor->isEmpty()) {
            Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
            abortSilently();
        }
        TfRelVendedor relatorio(TfRelVendedor::Layout::RLReport);
        relatorio.setDataSet(DMRelClient->cdsRelVendedor);
        relatorio.PreviewModal(this);
        return;
    }
    if (!lista->active() || lista->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... \nNenhum registro a ser visualizado."));
        abortSilently();
    }
    TfRelVendedor relatorio(TfRelVendedor::Layout::RLReportLista);
    relatorio.setDataSet(lista);
    relatorio.PreviewModal(this);
}

// --- sales tab ---------------------------------------------------------------------------------

QWidget *TfCadVendedor::montaAbaVendas()
{
    auto *aba = new QWidget;
    aba->setObjectName(QStringLiteral("tsVendasVendedor"));
    auto *l = new QVBoxLayout(aba);
    auto *barra = new QHBoxLayout;
    barra->addStretch(1);
    sbVendasVendedor = new QPushButton(QStringLiteral("Relatório Resumido no Período"), aba);
    sbVendasVendedor->setObjectName(QStringLiteral("sbVendasVendedor"));
    barra->addWidget(sbVendasVendedor);
    l->addLayout(barra);
    GridVendas = new DataGrid(aba);
    GridVendas->setObjectName(QStringLiteral("GridVendas"));
    GridVendas->setReadOnly(true);
    // This is also the dataset that TfRelCupomResumidoPeriodo reads, so the report prints the
    // sales listed here.
    GridVendas->setDataSet(saleRecords().cdsCupomRel);
    l->addWidget(GridVendas, 1);
    // A double click or Enter on a sale shows its items.
    connect(GridVendas, &DataGrid::rowActivated, this,
            [this] { Handlers::run([this] { GridVendasDblClick(); }); });
    Handlers::connect(sbVendasVendedor, &QPushButton::clicked, this, [this] { sbVendasVendedorClick(); });
    auto *totais = new QGridLayout;
    // Puts the caption in column c and its bold value in c + 1, and returns the value's label. The
    // two blocks start at columns 0 and 2, and the empty column 4 takes the spare width.
    auto linha = [&](int r, int c, const QString &texto, const char *nome) {
        totais->addWidget(new QLabel(texto, aba), r, c);
        QLabel *v = rotulo(aba, nome);
        totais->addWidget(v, r, c + 1);
        return v;
    };
    lblQtdCupons = linha(0, 0, QStringLiteral("Quantidade de Cupons :"), "lblQtdCupons");
    lblTotalBruto = linha(1, 0, QStringLiteral("Total Geral Bruto :"), "lblTotalBruto");
    lblTotalLiquido = linha(2, 0, QStringLiteral("Total Geral Liquido :"), "lblTotalLiquido");
    lblQtdCuponsAbertos = linha(0, 2, QStringLiteral("Quantidade de Cupons Não Fechados :"), "lblQtdCuponsAbertos");
    lblTotalBrutoAbertos = linha(1, 2, QStringLiteral("Total Geral Bruto Não Fechados :"), "lblTotalBrutoAbertos");
    lblTotalLiquidoAbertos =
        linha(2, 2, QStringLiteral("Total Geral Liquido Não Fechados :"), "lblTotalLiquidoAbertos");
    totais->setColumnStretch(4, 1);
    l->addLayout(totais);
    return aba;
}

// Reads the seller's sales and fills the totals. With no seller the query is skipped, and a null
// dataset is passed on, as it is when the query answers false, so that figures are not taken from
// rows left by an earlier seller.
void TfCadVendedor::tsVendasVendedorShow()
{
    const int id = idVendedor();
    const bool vendas = id != 0
        && saleRecords().RelCupom(QDate::currentDate(), QDate::currentDate(),
                                  QStringLiteral(" and CU.ID_VENDEDOR = %1").arg(id), false);
    // The labels go by position: count, gross and net, then the same three for the sales not
    // closed. Their order must match what mostrarTotaisDocumentos expects.
    mostrarTotaisDocumentos(vendas ? saleRecords().cdsCupomRel : nullptr, QStringLiteral("TOTALBRUTO"),
                            QStringLiteral("TOTALLIQUIDO"), QStringLiteral("VALIDADO"),
                            QStringLiteral("S"),
                            {lblQtdCupons, lblTotalBruto, lblTotalLiquido, lblQtdCuponsAbertos,
                             lblTotalBrutoAbertos, lblTotalLiquidoAbertos});
}

// Does nothing on an empty list. The sale's ID is set before the modal window opens, since the
// window has no other hint from here of which sale to show.
void TfCadVendedor::GridVendasDblClick()
{
    ClientDataSet *ds = saleRecords().cdsCupomRel;
    if (!ds->active() || ds->isEmpty())
        return;
    TfVisualizaItensCupom itens(this);
    itens.pID_Cupom = ds->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    ModalRunner::exec(&itens);
}

void TfCadVendedor::sbVendasVendedorClick()
{
    ClientDataSet *ds = saleRecords().cdsCupomRel;
    if (!ds->active() || ds->isEmpty()) {
        Messages::information(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        abortSilently();
    }
    const int id = idVendedor();
    // The report's constructor attaches it to cdsCupomRel, so no sales query is needed here. Only
    // the payments are read, with the same seller condition as the list, so that both cover the
    // same seller.
    TfRelCupomResumidoPeriodo rel;
    // The seller's code in every company, as the list above shows.
    rel.resumoPagamentos(QStringLiteral("Período Geral - Vendedor :%1-%2").arg(id).arg(nomeVendedor()),
                         QStringLiteral(" And CU.ID_VENDEDOR = %1").arg(id));
    // Goes back to the first row, as the user may have selected any sale in the grid; the grid's
    // selection moves with it.
    ds->first();
    rel.PreviewModal(this);
}

// --- region tab --------------------------------------------------------------------------------

QWidget *TfCadVendedor::montaAbaRegiao()
{
    auto *aba = new QWidget;
    aba->setObjectName(QStringLiteral("tbsRegiaoVendedor"));
    auto *fora = new QVBoxLayout(aba);
    auto *barra = new QHBoxLayout;
    barra->addStretch(1);
    sbRelRegiao = new QPushButton(QStringLiteral("Relatório Região"), aba);
    sbRelRegiao->setObjectName(QStringLiteral("sbRelRegiao"));
    barra->addWidget(sbRelRegiao);
    fora->addLayout(barra);
    auto *l = new QHBoxLayout;
    fora->addLayout(l, 1);
    GridRegiao = new DataGrid(aba);
    GridRegiao->setObjectName(QStringLiteral("GridRegiao"));
    GridRegiao->setDataSet(customersData().cdsVendedor_Regiao);
    GridRegiao->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")},
                                        {QStringLiteral("ID"), QStringLiteral("Região")});
    GridCidades = new DataGrid(aba);
    GridCidades->setObjectName(QStringLiteral("GridCidades"));
    GridCidades->setDataSet(customersData().cdsVendedor_Regiao_Municipio);
    GridCidades->dataModel()->setColumns({QStringLiteral("lookupMunicipio"), QStringLiteral("lookupUF")},
                                         {QStringLiteral("Municipio / Cidade"), QStringLiteral("UF")});
    l->addWidget(GridRegiao, 1);
    l->addWidget(GridCidades, 1);
    Handlers::connect(sbRelRegiao, &QPushButton::clicked, this, [this] { sbRelRegiaoClick(); });
    // Reloads the cities when another region is selected. The dataset outlives the screen; giving
    // this as the context makes Qt drop the connection when the screen is destroyed.
    connect(customersData().cdsVendedor_Regiao, &ClientDataSet::currentChanged, this, [this] {
        // The dataset also changes while the tab is out of sight, for instance when
        // criaRegiaoPadrao appends a region, and the cities are not needed then.
        if (PaginaExtra->currentWidget() != tbsRegiaoVendedor)
            return;
        ClientDataSet *r = customersData().cdsVendedor_Regiao;
        // A region still being typed may have no stored ID to look cities up by.
        if (r->active() && !r->isEmpty() && !r->isEditing())
            customersData().SelecionaCidadesRegiao(r->fieldByName(QStringLiteral("ID"))->asInteger(),
                                                   clientSession().idEmpresa_DM, idVendedor());
    });
    return aba;
}

// Loads the regions first, because the cities depend on the region that is then current. Without
// one it asks for region 0, so that the cities of the previous seller do not stay on show.
void TfCadVendedor::tbsRegiaoVendedorShow()
{
    customersData().SelecionaRegiaoVendedor(clientSession().idEmpresa_DM, idVendedor());
    ClientDataSet *r = customersData().cdsVendedor_Regiao;
    customersData().SelecionaCidadesRegiao(r->active() && !r->isEmpty() ? r->fieldByName(QStringLiteral("ID"))->asInteger()
                                                                        : 0,
                                           clientSession().idEmpresa_DM, idVendedor());
}

// Prints either the selected region or the seller's whole set. An empty list is refused before the
// user is asked to choose.
void TfCadVendedor::sbRelRegiaoClick()
{
    ClientDataSet *regiao = customersData().cdsVendedor_Regiao;
    if (!regiao->active() || regiao->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        abortSilently();
    }
    // The answer is the position of the chosen text, 0 for the single region and 1 for the whole
    // set; a negative one means nothing was chosen.
    const int tipo = TfParamRelDinamico::choose(this, {QStringLiteral("Impressão da Região individual Vendedor(a)"),
                                                       QStringLiteral("Impressão de Todas as Regiões Vendedor(a)")});
    if (tipo < 0)
        return;
    auto campo = [regiao](const char *nome) {
        return regiao->fieldByName(QString::fromLatin1(nome))->asInteger();
    };
    // Company and seller come from the region row itself. For company 1, seller 7 and region 3,
    // choice 0 gives " and vendr.id_empresa=1 and vendr.id_vendedor=7 and vendr.id=3", and choice
    // 1 stops before the last part.
    QString condicao = QStringLiteral(" and vendr.id_empresa=%1 and vendr.id_vendedor=%2")
                           .arg(campo("ID_EMPRESA"))
                           .arg(campo("ID_VENDEDOR"));
    if (tipo == 0)
        condicao += QStringLiteral(" and vendr.id=%1").arg(campo("ID"));
    // Sorted by seller, region and city, so that the cities of a region come together in the
    // report.
    if (!DMRelClient->SelectionaRegiaoVendedor(
            condicao, QStringLiteral(" order by vend.nome,vendr.descricao,mu.nomeacentuado"), QString(),
            QString()))
        return;
    TfRelVendedor_Regiao relatorio(TfRelVendedor_Regiao::Layout::RlRegiaoSimples);
    relatorio.setDataSet(DMRelClient->cdsRelRegiaoVendedor);
    relatorio.PreviewModal(this);
}

// Registers the screen while the program's static objects are initialised; the constant exists
// just to make that call happen.
static const bool registeredTfCadVendedor = ScreenRegistry::add<TfCadVendedor>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadVendedor = ScreenRights::declararEscritas(
    "TfCadVendedor",
    {
        {QStringLiteral("sbSaldar"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbEcluir"), ScreenRights::Operacao::Alterar},
    });
