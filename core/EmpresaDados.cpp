/*
 * Builds the panel of the company's fields and ties its controls to cdsEmpresa, so what the user
 * types reaches the dataset through the bindings and not through code here. The checks read the
 * typed text or the dataset's fields, and a refusal shows its message and leaves through
 * abortSilently, so a caller's next step runs just when the check passed. The logo steps put the
 * record in edit, write LOGO and LOGO_SIZE together and redraw the picture; the same redraw
 * follows the dataset's signals, so the image keeps up with the current record. Posting and saving
 * are left to the screen that holds the panel.
 */
#include "core/EmpresaDados.h"

#include "core/FormBase.h"
#include "core/FormSupport.h"
#include "core/ScreenHelpers.h"
#include "core/Utilities.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>

namespace {

using ScreenHelpers::grupo;
using ScreenHelpers::kAtencao;

// Looked up at each call and not kept in a member. The bindings and signal connections made in the
// constructor stay on the dataset it answered at that moment.
ClientDataSet *empresa()
{
    return clientSession().cdsEmpresa;
}

// Ends the caller's handler, since abortSilently does not return; that is why the focus is moved
// first. A null foco shows the message and leaves the focus where it is.
[[noreturn]] void recusa(const QString &texto, QWidget *foco)
{
    Messages::bringApplicationToFront();
    Messages::warning(kAtencao + texto);
    if (foco)
        foco->setFocus();
    abortSilently();
}

} // namespace

TEmpresaDados::TEmpresaDados(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EmpresaDados"));
    ClientDataSet *ds = empresa();
    auto edit = [&](const char *name, const char *field) { return criarCampo(this, name, ds, field); };
    auto *grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);

    auto *dados = new QGridLayout;
    // Puts the label in coluna and its field in the next one, so pairs start at columns 0, 2 and
    // 4. A pair at column 2 with span 3 has its field over columns 3 to 5, ending level with the
    // Bairro field of row 3, which sits in column 5.
    auto par = [&](int linha, int coluna, const QString &rotulo, QWidget *campo, int span = 1) {
        dados->addWidget(new QLabel(rotulo, this), linha, coluna);
        dados->addWidget(campo, linha, coluna + 1, 1, span);
    };
    // The address controls come ready and bound from a shared helper; they are copied into the
    // members because the checks below and the screens reach them by those names.
    const CamposEndereco endereco = criarCamposEndereco(this, ds);
    DBEditID = endereco.DBEditID;
    DBEditNome = endereco.DBEditNome;
    DBEditRazao = endereco.DBEditRazao;
    DBEditEndereco = endereco.DBEditEndereco;
    DBEditNumero = endereco.DBEditNumero;
    DBEditComplemento = endereco.DBEditComplemento;
    DBEditBairro = endereco.DBEditBairro;
    dblIDMunicipio = endereco.dblIDMunicipio;
    DBEditUF = endereco.DBEditUF;
    DBEditCEP = endereco.DBEditCEP;
    DBEditCNPJ = edit("DBEditCNPJ", "CNPJ");
    DBEditCNPJ->setMinimumWidth(150);
    DBEditCNPJ->setMaximumWidth(170);
    DBEditInscMunicipal = edit("DBEditInscMunicipal", "INSCRICAO_MUNICIPAL");
    DBEditInscEstadual = edit("DBEditInscEstadual", "INSCRICAO_ESTADUAL");
    DBEditDataAlt = edit("DBEditDataAlt", "DATA_ALT");
    DBEditDataAlt->setReadOnly(true);
    DBEditDtCadastro = edit("DBEditDtCadastro", "DTCADASTRO");
    DBEditDtCadastro->setReadOnly(true);
    par(0, 0, QStringLiteral("Código"), DBEditID);
    par(0, 2, QStringLiteral("Nome Fantasia"), DBEditNome, 3);
    par(1, 0, QStringLiteral("CNPJ"), DBEditCNPJ);
    par(1, 2, QStringLiteral("Razão Social"), DBEditRazao, 3);
    par(2, 0, QStringLiteral("Número"), DBEditNumero);
    par(2, 2, QStringLiteral("Endereço"), DBEditEndereco, 3);
    par(3, 0, QStringLiteral("CEP"), DBEditCEP);
    par(3, 2, QStringLiteral("Complemento"), DBEditComplemento);
    par(3, 4, QStringLiteral("Bairro"), DBEditBairro);
    par(4, 0, QStringLiteral("UF"), DBEditUF);
    par(4, 2, QStringLiteral("Selecione o Municipio"), dblIDMunicipio, 3);
    par(5, 0, QStringLiteral("Inscr. Municipal"), DBEditInscMunicipal);
    par(5, 2, QStringLiteral("Inscr. Estadual"), DBEditInscEstadual);
    par(6, 0, QStringLiteral("Data Cadastro"), DBEditDtCadastro);
    par(6, 2, QStringLiteral("Alterado em"), DBEditDataAlt);
    // Columns 3 and 5 hold the long fields, so they share the spare width while the label columns
    // and column 1 keep their size.
    dados->setColumnStretch(3, 1);
    dados->setColumnStretch(5, 1);
    grade->addLayout(dados, 0, 0, 1, 2);

    auto *comunicacao = new QGridLayout;
    // Returns the edit it placed, so each member is created, bound, laid out and assigned in one
    // statement.
    auto fone = [&](int linha, int coluna, const char *name, const char *field, const QString &rotulo) {
        QLineEdit *e = edit(name, field);
        comunicacao->addWidget(new QLabel(rotulo, this), linha, coluna);
        comunicacao->addWidget(e, linha, coluna + 1);
        return e;
    };
    DBEditFone1 = fone(0, 0, "DBEditFone1", "FONE1", QStringLiteral("Fone 1"));
    DBEditFone2 = fone(0, 2, "DBEditFone2", "FONE2", QStringLiteral("Fone 2"));
    DBEditFax1 = fone(1, 0, "DBEditFax1", "FAX1", QStringLiteral("Fax 1"));
    DBEditFax2 = fone(1, 2, "DBEditFax2", "FAX2", QStringLiteral("Fax 2"));
    DBEditCelular1 = fone(2, 0, "DBEditCelular1", "CELULAR1", QStringLiteral("Celular 1"));
    DBEditCelular2 = fone(2, 2, "DBEditCelular2", "CELULAR2", QStringLiteral("Celular 2"));
    DBEditEmail1 = edit("DBEditEmail1", "EMAIL1");
    DBEditEmail2 = edit("DBEditEmail2", "EMAIL2");
    comunicacao->addWidget(new QLabel(QStringLiteral("E-mail 1"), this), 3, 0);
    comunicacao->addWidget(DBEditEmail1, 3, 1, 1, 3);
    comunicacao->addWidget(new QLabel(QStringLiteral("E-mail 2"), this), 4, 0);
    comunicacao->addWidget(DBEditEmail2, 4, 1, 1, 3);
    grade->addWidget(grupo(this, QStringLiteral("  Comunicação :"), comunicacao), 1, 0);

    auto *contatos = new QFormLayout;
    DBEditContato1 = edit("DBEditContato1", "CONTATO1");
    DBEditContato2 = edit("DBEditContato2", "CONTATO2");
    DBEditContato3 = edit("DBEditContato3", "CONTATO3");
    contatos->addRow(QStringLiteral("Contato 1"), DBEditContato1);
    contatos->addRow(QStringLiteral("Contato 2"), DBEditContato2);
    contatos->addRow(QStringLiteral("Contato 3"), DBEditContato3);
    DBCheckBoxAtivo = new QCheckBox(QStringLiteral("Empresa Ativa"), this);
    DBCheckBoxAtivo->setObjectName(QStringLiteral("DBCheckBoxAtivo"));
    FieldBinding::bind(DBCheckBoxAtivo, ds, QStringLiteral("ATIVO"));
    contatos->addRow(DBCheckBoxAtivo);
    grade->addWidget(grupo(this, QStringLiteral(" Contatos : "), contatos), 2, 0);

    auto *logo = new QGridLayout;
    DBImageLogo = new QLabel(this);
    DBImageLogo->setObjectName(QStringLiteral("DBImageLogo"));
    DBImageLogo->setFixedSize(200, 130);
    DBImageLogo->setAlignment(Qt::AlignCenter);
    DBImageLogo->setFrameShape(QFrame::StyledPanel);
    logo->addWidget(DBImageLogo, 0, 0, 1, 3);
    sbInserirFoto = new QToolButton(this);
    sbInserirFoto->setObjectName(QStringLiteral("sbInserirFoto"));
    sbInserirFoto->setText(QStringLiteral("INSERIR LOGO"));
    sbExcluirFoto = new QToolButton(this);
    sbExcluirFoto->setObjectName(QStringLiteral("sbExcluirFoto"));
    sbExcluirFoto->setText(QStringLiteral("EXCLUIR LOGO"));
    logo->addWidget(sbInserirFoto, 1, 0);
    logo->addWidget(sbExcluirFoto, 1, 1);
    DBEditLogoSize = edit("DBEditLogoSize", "LOGO_SIZE");
    DBEditLogoSize->setReadOnly(true);
    DBEditLogoSize->setMaximumWidth(80);
    auto *tamanho = new QHBoxLayout;
    tamanho->addWidget(DBEditLogoSize);
    tamanho->addWidget(new QLabel(QStringLiteral("Kb"), this));
    tamanho->addStretch(1);
    logo->addLayout(tamanho, 2, 0, 1, 3);
    logo->addWidget(new QLabel(QStringLiteral("Tamanho máximo de 100Kb por imagem"), this), 3, 0, 1, 3);
    // Spans rows 1 and 2 of column 1, beside the communication and contacts groups that fill those
    // rows in column 0.
    grade->addWidget(grupo(this, QStringLiteral("  Logo  "), logo), 1, 1, 2, 1);
    grade->setColumnStretch(0, 1);
    // Row 3 holds nothing: it takes the spare height, so the groups stay at the top of a tall
    // window.
    grade->setRowStretch(3, 1);

    // A braced list needs one type for its elements, so just signals of the same signature can
    // join this loop. MostraLogo runs on each of the four signals because the picture is drawn by
    // hand and has no binding of its own.
    for (auto signal : {&ClientDataSet::currentChanged, &ClientDataSet::rowChanged})
        connect(ds, signal, this, [this] { MostraLogo(); });
    connect(ds, &ClientDataSet::dataReset, this, [this] { MostraLogo(); });
    connect(ds, &ClientDataSet::stateChanged, this, [this] { MostraLogo(); });
}

// Has three outcomes: false for a field without digits, true for a valid number, and no return at
// all for an invalid one. Punctuation does not count, so 12.345.678/0001-95 is judged by its 14
// digits.
bool TEmpresaDados::VerificaCNPJ()
{
    const QString numeros = Format::onlyDigits(DBEditCNPJ->text());
    if (numeros.isEmpty())
        return false;
    // The length is tested first, so ValidaCNPJ is called with exactly 14 digits.
    if (numeros.size() != 14 || !ValidaCNPJ(numeros))
        recusa(QStringLiteral("O CNPJ digitado é inválido."), DBEditCNPJ);
    return true;
}

// Replaces whatever RAZAOSOCIAL held, an empty name included. Outside an insert or edit it does
// nothing, as the field can be written just while the record is open for change.
void TEmpresaDados::CopiaNomeParaRazao()
{
    if (empresa()->isEditing())
        empresa()->fieldByName(QStringLiteral("RAZAOSOCIAL"))->setAsString(DBEditNome->text());
}

void TEmpresaDados::CopiaUFdoMunicipio()
{
    copiarUFDoMunicipio(empresa(), DBEditUF,
                        kAtencao + QStringLiteral("O UF digitado é inválido."));
}

// Tests presence alone; the check digits of the CNPJ are VerificaCNPJ's work. The order of the
// tests decides which message the user sees when several fields are missing, because the first
// refusal ends the handler.
void TEmpresaDados::VerificaObrigatorios(QWidget *regime)
{
    ClientDataSet *ds = empresa();
    if (Format::onlyDigits(DBEditCNPJ->text()).isEmpty())
        recusa(QStringLiteral("É necessário informar o CNPJ."), nullptr);
    if (Format::onlyDigits(DBEditCEP->text()).isEmpty())
        recusa(QStringLiteral("É necessário informar o CEP."), DBEditCEP);
    if (DBEditNome->text().trimmed().isEmpty())
        recusa(QStringLiteral("É necessário informar o Nome Fantasia."), DBEditNome);
    if (DBEditRazao->text().trimmed().isEmpty())
        recusa(QStringLiteral("É necessário informar o Razão Social."), DBEditRazao);
    // Municipality and regime are read from the dataset, not from their controls: what counts is
    // the value the record will save.
    if (ds->fieldByName(QStringLiteral("ID_MUNICIPIO"))->isNull())
        recusa(QStringLiteral("É necessário informar o Municipio."), dblIDMunicipio);
    if (ds->fieldByName(QStringLiteral("TIPO_REGIME"))->asString().trimmed().isEmpty())
        recusa(QStringLiteral("É necessário informar o Tipo de Regime da Empresa."), regime);
}

void TEmpresaDados::InserirLogo()
{
    QFileDialog dialog(window(), QStringLiteral("Logo da Empresa"), QString(),
                       QStringLiteral("JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)"));
    dialog.setObjectName(QStringLiteral("OpenPictureDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("jpeg"));
    if (ModalRunner::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QFile arquivo(dialog.selectedFiles().constFirst());
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler a imagem %1: %2")
                        .arg(arquivo.fileName(), arquivo.errorString()));
    const QByteArray bytes = arquivo.readAll();
    // The size is judged before the record is touched, so a refused file leaves the dataset's
    // state and the old logo as they were. A file of 101999 bytes passes and one of 102000 is
    // refused.
    if (bytes.size() > kMaxLogoBytes) {
        Messages::warning(QStringLiteral("Atenção... \nTamanho da imagem excedeu 100Kb"));
        abortSilently();
    }
    ClientDataSet *ds = empresa();
    if (!ds->isEditing())
        ds->edit();
    // Dividing by 10, rounding and dividing by 100 gives kilobytes of 1000 bytes with two
    // decimals: 45678 bytes become 4567.8, then 4568, then 45.68.
    ds->fieldByName(QStringLiteral("LOGO_SIZE"))->setValue(std::round(bytes.size() / 10.0) / 100.0);
    ds->fieldByName(QStringLiteral("LOGO"))->setValue(bytes);
    MostraLogo();
}

void TEmpresaDados::ExcluirLogo()
{
    ClientDataSet *ds = empresa();
    if (!ds->isEditing())
        ds->edit();
    // The picture becomes null and its size 0 in the same step, so the size shown does not outlive
    // the image. As with InserirLogo, the change waits for the screen's save.
    ds->fieldByName(QStringLiteral("LOGO"))->clear();
    ds->fieldByName(QStringLiteral("LOGO_SIZE"))->setValue(0);
    MostraLogo();
}

// The image stays null when there is no record, when LOGO is empty or when its bytes cannot be
// decoded, so one test below clears the label in all three cases.
void TEmpresaDados::MostraLogo()
{
    ClientDataSet *ds = empresa();
    QImage imagem;
    // A dataset without rows still has a current record while one is being inserted, hence the
    // second half of the test.
    if (ds->active() && (!ds->isEmpty() || ds->isEditing()))
        imagem.loadFromData(ds->fieldByName(QStringLiteral("LOGO"))->asBytes());
    if (imagem.isNull()) {
        DBImageLogo->clear();
        return;
    }
    // Four pixels less than the label's fixed 200 by 130 give a picture of 196 by 126, which
    // leaves room for the frame. The aspect ratio is ignored, so a logo of other proportions is
    // stretched to fill it.
    DBImageLogo->setPixmap(QPixmap::fromImage(imagem.scaled(DBImageLogo->size() - QSize(4, 4),
                                                            Qt::IgnoreAspectRatio,
                                                            Qt::SmoothTransformation)));
}

void TEmpresaDados::AliquotasDoRegime()
{
    ClientDataSet *ds = empresa();
    if (!ds->isEditing())
        return;
    // Trimmed, so "R" padded with blanks still counts. Any other value, an empty one included,
    // sets both rates to 0.
    const bool normal =
        ds->fieldByName(QStringLiteral("TIPO_REGIME"))->asString().trimmed() == QLatin1String("R");
    ds->fieldByName(QStringLiteral("ALIQUOTA_PIS"))->setAsFloat(normal ? 1.65 : 0);
    ds->fieldByName(QStringLiteral("ALIQUOTA_COFINS"))->setAsFloat(normal ? 7.6 : 0);
}
