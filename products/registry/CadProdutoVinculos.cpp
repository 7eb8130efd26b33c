// The lists kept beside a product, written at once by their own buttons: its suppliers, its
// related products (with the clone from another product), and its photo, which the product's
// save stores. Also the check of a manufacturer reference against the brand's products.
#include "products/registry/CadProduto.h"
#include "core/ScreenRights.h"

#include "core/ScreenProgress_Informar.h"
#include "core/WaitScreenProgram.h"
#include "customers/ConsultaFornecedor.h"
#include "data/DMClient.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductPricing.h"
#include "products/registry/ProductTurnover.h"
#include "products/registry/ProductsData.h"
#include "products/registry/ProdutoRelacClonar.h"
#include "products/registry/Produto_ReferenciaRelacionadas.h"
#include "products/registry/ProductsReportsData.h"
#include "screens/ConsultaProduto.h"
#include "core/PartyLookups.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The photo limit: a file of this size or more is refused.
constexpr qint64 kLimiteFoto = 102000;

// The please-wait window of a search step.
class Pesquisando
{
public:
    // The window is shown and events are processed once here, because the lookup that follows
    // blocks the event loop and the text would otherwise not be painted in time.
    Pesquisando(QWidget *owner, const QString &texto)
        : m_janela(std::make_unique<TfScreenProgress_Informar>(owner))
    {
        m_janela->lblInformacao->setText(texto);
        fScreenProgress_Informar = m_janela.get();
        m_janela->show();
        QApplication::processEvents();
    }
    ~Pesquisando() { close(); }
    // May run twice, once by hand and once from the destructor. The window object stays held until
    // the Pesquisando itself goes, so the second call only closes a window that is already closed.
    void close()
    {
        if (m_janela)
            m_janela->close();
    }

private:
    std::unique_ptr<TfScreenProgress_Informar> m_janela;
};

} // namespace

// Refills the supplier grid. The argument becomes the tail of a where clause: 15 gives " And
// PF.ID_PRODUTO = 15", while any negative id gives the range test "< 0" instead of an exact match.
void TfCadProduto::carregaFornecedores(int idProduto)
{
    productsReportsData().SelecionaRelProdFornecedores(
        idProduto < 0 ? QStringLiteral(" And PF.ID_PRODUTO < 0")
                      : QStringLiteral(" And PF.ID_PRODUTO = %1").arg(idProduto));
}

// Unlike the supplier list, a negative id gets no special case here: the id is compared exactly as
// passed.
void TfCadProduto::carregaRelacionados(int idProduto)
{
    productsReportsData().SelecionaRelProdRelacionados(QStringLiteral(" And PR.ID_PRODUTO = %1").arg(idProduto));
}

// Stores a product that is still being inserted, so that a link row can refer to an existing
// product. The insert handlers call it before they read the product's ID. After one successful run
// the row is in edit state, so a second call returns at the first test.
void TfCadProduto::gravaProdutoPendente()
{
    ClientDataSet *p = produto();
    if (sInseriuAlterou != QLatin1String("I") || p->state() != DataSetState::Insert)
        return;
    VerificarCamposObrigatorios();
    p->fieldByName(QStringLiteral("DATA_ALT"))->setAsDateTime(QDateTime::currentDateTime());
    p->fieldByName(QStringLiteral("ID_PRODUTOSETOR"))->setAsInteger(setorEscolhido());
    p->fieldByName(QStringLiteral("ID_PRODUTOSUBSETOR"))
        ->setAsInteger(edtCodigoSubSetor->text().trimmed().toInt());
    // The id is taken before the save, so the row must already carry its key at this point. The
    // same value is remembered below as the id of the early-stored product.
    const int id = p->fieldByName(QStringLiteral("ID"))->asInteger();
    // A result above 0 means the row was refused. abortSilently then ends the calling handler too,
    // so no link is written for a product that was not stored.
    if (p->applyUpdates(0) > 0) {
        // Told by the save-error handler: the product stays a new one on the record page.
        if (p->state() == DataSetState::Browse && !p->isEmpty())
            p->edit();
        abortSilently();
    }
    // From here the insert goes on as an edit of the stored row; cancelling removes it.
    p->edit();
    // Both members are set only after the save went through. A refused insert leaves them as they
    // were, so nothing is marked as stored early.
    m_gravadoAntecipado = true;
    m_idGravadoAntecipado = id;
}

// --- suppliers ----------------------------------------------------------------------------------

void TfCadProduto::edtCodigoFornecedorKeyPress()
{
    bool existe = false;
    {
        // The inner block ends the wait window before the warning below can open. Text that is
        // empty or not a whole number becomes 0 through toInt, so the search is then for ID = 0.
        Pesquisando aviso(this, QStringLiteral("Pesqisando Fornecedor..."));
        existe = partyLookups().LocalizaFornecedor_SDS(
            QStringLiteral(" and ID = %1").arg(edtCodigoFornecedor->text().trimmed().toInt()));
    }
    if (!existe)
        Messages::warning(QStringLiteral("Atenção...\nCódigo do Fornecedor não localizado."));
}

// Copies the chosen supplier's ID into the edit. A cancelled lookup leaves the edit untouched, and
// a confirmed one without rows only gives a message. The lookup's dataset is closed in each of
// these cases, after the ID has been read from it.
void TfCadProduto::bbLocalizaFornecedorClick()
{
    TfConsultaFornecedor consulta(this);
    ModalRunner::exec(&consulta);
    ClientDataSet *escolhido = partyLookups().cdsConsFornecedor;
    if (consulta.Confirmou) {
        if (escolhido->active() && !escolhido->isEmpty())
            edtCodigoFornecedor->setText(escolhido->fieldByName(QStringLiteral("ID"))->asString());
        else
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
    }
    escolhido->close();
}

// Adds the typed supplier to the product and writes the link at once. The order matters: right,
// pending product, supplier exists, not yet linked, insert. Each failed check warns, puts the
// focus back on the code and leaves through abortSilently, so the insert is reached only when all
// of them pass.
void TfCadProduto::sbInserirFornecedorClick()
{
    ScreenRights::exigirEscrita(this, "sbInserirFornecedor");
    ScreenProgressGuard espera;
    // Processes events for half of showPauseMs, which gives the wait window time to paint before
    // the database work blocks the loop.
    EventWait::processEventsFor(EventWait::showPauseMs / 2);
    gravaProdutoPendente();
    const int codigo = edtCodigoFornecedor->text().trimmed().toInt();
    if (!partyLookups().LocalizaFornecedor_SDS(QStringLiteral(" and ID = %1").arg(codigo))) {
        Messages::warning(QStringLiteral("Atenção...\nCódigo do Fornecedor não localizado."));
        edtCodigoFornecedor->setFocus();
        abortSilently();
    }
    ClientDataSet *grade = productsReportsData().cdsRelProdFornecedores;
    // The duplicate test looks at the rows already loaded in the grid, not at the table. With the
    // grid closed it is skipped and the insert goes straight to the database.
    if (grade->active() && grade->locate(QStringLiteral("ID_FORNECEDOR"), codigo)) {
        Messages::warning(QStringLiteral("Atenção...\nCódigo do Fornecedor já cadastrado para o produto."));
        edtCodigoFornecedor->setFocus();
        abortSilently();
    }
    // Read only after gravaProdutoPendente, when the product row is known to be stored.
    const int id = produto()->fieldByName(QStringLiteral("ID"))->asInteger();
    // A link the database refuses is told, and nothing is reported as included.
    if (!DMClient->ExecutaSQL_Exception(
            QStringLiteral(" INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO,ID_FORNECEDOR,DATA_ALT) "
                           " Values(:pa0,:pa1,:pa2)"),
            {id, codigo, QDateTime::currentDateTime()})) {
        carregaFornecedores(id);
        abortSilently();
    }
    carregaFornecedores(id);
    edtCodigoFornecedor->setText(QStringLiteral("0"));
    // The wait is ended by hand, because the guard would last until the handler returns and the
    // message below waits for the user first.
    EncerrarScreenProgress();
    Messages::information(QStringLiteral("Fornecedor incluido com sucesso."));
    DBEditCodigoBarra->setFocus();
}

void TfCadProduto::sbExcluirFornecedorClick()
{
    ScreenRights::exigirEscrita(this, "sbExcluirFornecedor");
    ClientDataSet *grade = productsReportsData().cdsRelProdFornecedores;
    if (!grade->active() || grade->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir o fornecedor do produto ?")))
        return;
    // The product id comes from the grid row, not from the form, so the row deleted and the list
    // reloaded belong to the same product.
    const int idProduto = grade->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
    {
        // This block limits the wait to the deletion and the reload; it is over before the success
        // message opens.
        ScreenProgressGuard espera;
        productsData().ExcluirRegProd_Forn(
            idProduto, grade->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger(), IDUsuario);
        carregaFornecedores(idProduto);
    }
    Messages::information(QStringLiteral("Fornecedor Excluido com sucesso."));
}

// --- related products -------------------------------------------------------------------------------

void TfCadProduto::tbsProdutoRelacionadoShow()
{
    ScreenProgressGuard espera;
    EventWait::processEventsFor(EventWait::showPauseMs / 2);
    modoNavegacao();
    // The turnover figures belong to the product they were worked out for.
    giro->ZerarEditsGiro();
    carregaRelacionados(idProdutoAtual());
}

void TfCadProduto::bbConsultaProdutoClick()
{
    TfConsultaProduto consulta(this);
    ModalRunner::exec(&consulta);
    ClientDataSet *escolhido = productsData().cdsConsProduto;
    if (consulta.Confirmou) {
        // The dots are taken out because the insert handler reads this edit with toInt, which
        // fails on a thousands separator: "1.234" would become 0, while "1234" is read as 1234.
        if (escolhido->active() && !escolhido->isEmpty())
            edtID_Produto_Relacionado->setText(
                escolhido->fieldByName(QStringLiteral("ID"))->asString().remove(QLatin1Char('.')));
        else
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
    }
    escolhido->close();
}

// Links another product, with a quantity, to this one. The quantity is checked before
// gravaProdutoPendente, so a bad quantity never causes a new product to be stored early. The
// related code is checked after it.
void TfCadProduto::sbInserirProdRelacionadoClick()
{
    ScreenRights::exigirEscrita(this, "sbInserirProdRelacionado");
    ScreenProgressGuard espera;
    EventWait::processEventsFor(EventWait::showPauseMs / 2);
    const QString texto = editQuantidade->text().trimmed();
    if (texto.isEmpty()) {
        Messages::warning(QStringLiteral("Por favor informe a quantidade"));
        abortSilently();
    }
    // Text that is no number comes back without a value and is refused together with 0 and
    // negatives. The test is written as a negated "greater than", so a NaN would be refused too;
    // 0.5 passes.
    const std::optional<double> quantidade = ProductPricing::numero(texto);
    if (!quantidade || !(*quantidade > 0)) {
        Messages::warning(QStringLiteral("A quantidade deve ser maior que zero!"));
        abortSilently();
    }
    gravaProdutoPendente();
    const int id = produto()->fieldByName(QStringLiteral("ID"))->asInteger();
    const int relacionado = edtID_Produto_Relacionado->text().trimmed().toInt();
    // The related product must be in the company's catalogue; the check leaves the registry's
    // search result as it is.
    if (!DMClient->Verificar_Registro_Existe(
            QStringLiteral(" select P.ID from PRODUTO P inner join PRODUTOESTOQUE PE on"
                           " PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = %1 where P.ID = %2")
                .arg(DMClient->idEmpresa_DM)
                .arg(relacionado))) {
        Messages::warning(QStringLiteral("Atenção...\nCódigo do Produto Relacionado não localizado."));
        edtID_Produto_Relacionado->setFocus();
        abortSilently();
    }
    // This is the selection that also fills the list, narrowed to one pair, so the list no longer
    // holds all the product's rows afterwards. That is why both the duplicate branch and the path
    // after the insert call carregaRelacionados.
    if (productsReportsData().SelecionaRelProdRelacionados(
            QStringLiteral(" And PR.ID_PRODUTO = %1 And PR.ID_PRODUTO_RELACIONADO = %2")
                .arg(id)
                .arg(relacionado))) {
        Messages::warning(
            QStringLiteral("Atenção...\nCódigo do Produto Relacionado já cadastrado para o produto."));
        carregaRelacionados(id);
        edtID_Produto_Relacionado->setFocus();
        abortSilently();
    }
    // A new link starts with the mark 'P', the same one DefiniritemPadro1Click sets. Mark and date
    // are written in the SQL itself, so :pa2 is the quantity and not the date, unlike the supplier
    // insert.
    const bool incluiu = DMClient->ExecutaSQL_Exception(
        QStringLiteral(" INSERT INTO PRODUTO_RELACIONADO (ID_PRODUTO,ID_PRODUTO_RELACIONADO,DATA_ALT,"
                       " ITEM_VIAGEM,QUANTIDADE)  Values(:pa0,:pa1,current_timestamp, 'P',:pa2)"),
        {id, relacionado, *quantidade});
    // The list is reloaded whether or not the insert worked. The typed code is reset only on
    // success, so after a refusal it is still there to be corrected.
    carregaRelacionados(id);
    if (incluiu)
        edtID_Produto_Relacionado->setText(QStringLiteral("0"));
}

void TfCadProduto::sbExcluirProdRelacionadoClick()
{
    ScreenRights::exigirEscrita(this, "sbExcluirProdRelacionado");
    ClientDataSet *lista = productsReportsData().cdsRelProdRelacionados;
    if (!lista->active() || lista->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir o Produto Relacionado ?")))
        return;
    ScreenProgressGuard espera;
    // Both keys are taken from the list's current row, so they have to be read before the reload
    // replaces the rows.
    const int idProduto = lista->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
    productsData().ExcluirRegProd_Relacionado(
        idProduto, lista->fieldByName(QStringLiteral("ID_PRODUTO_RELACIONADO"))->asInteger(),
        IDUsuario);
    carregaRelacionados(idProduto);
}

// Sets ITEM_VIAGEM on the selected related product. The three menu handlers below differ only in
// the mark they pass: "S", "P" or "N". It needs an open list with a current row and otherwise only
// warns.
void TfCadProduto::marcaItemViagem(const QString &marca)
{
    ClientDataSet *lista = productsReportsData().cdsRelProdRelacionados;
    if (!lista->active() || lista->isEmpty()) {
        Messages::warning(QStringLiteral("Nenhum produto relacionado selecionado!"));
        return;
    }
    // Both keys are kept in locals because the reload below replaces the rows. The related id is
    // then used again to put the cursor back on the row just marked.
    const int idProduto = lista->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
    const int relacionado = lista->fieldByName(QStringLiteral("ID_PRODUTO_RELACIONADO"))->asInteger();
    DMClient->ExecutaSQL_Exception(QStringLiteral(" update PRODUTO_RELACIONADO set ITEM_VIAGEM = :pa0"
                                                  " where ID_PRODUTO = :pa1 and"
                                                  " ID_PRODUTO_RELACIONADO = :pa2"),
                                   {marca, idProduto, relacionado});
    carregaRelacionados(idProduto);
    lista->locate(QStringLiteral("ID_PRODUTO_RELACIONADO"), relacionado);
    edtID_Produto_Relacionado->setText(QStringLiteral("0"));
}

void TfCadProduto::DefinirItemcomoViagem1Click()
{
    marcaItemViagem(QStringLiteral("S"));
}

void TfCadProduto::DefiniritemPadro1Click()
{
    marcaItemViagem(QStringLiteral("P"));
}

void TfCadProduto::DesmarcarItemViagem1Click()
{
    marcaItemViagem(QStringLiteral("N"));
}

void TfCadProduto::spbClonarClick()
{
    // The open product row gives the id where there is one, which covers a product not yet stored;
    // idProdutoAtual is the fallback for a closed or empty dataset.
    const int id = produto()->active() && !produto()->isEmpty()
                       ? produto()->fieldByName(QStringLiteral("ID"))->asInteger()
                       : idProdutoAtual();
    // The selection reports whether it found rows. A single related product is enough to refuse,
    // so cloning only ever starts from an empty list.
    if (productsReportsData().SelecionaRelProdRelacionados(QStringLiteral(" And PR.ID_PRODUTO = %1").arg(id))) {
        Messages::warning(
            QStringLiteral("Já existem produtos relacionados ao produto. Não é permitido a clonagem!"));
        return;
    }
    TfrmProdutoRelacClonar clonar(this);
    // The target product must be set before the dialog runs, since exec returns only when the
    // dialog is done.
    clonar.nIDProdutoPrinc = id;
    ModalRunner::exec(&clonar);
}

// --- photo --------------------------------------------------------------------------------------------

void TfCadProduto::carregaFoto(int idProduto)
{
    // Clearing first means that an id of 0 or less, a product without a photo row, an empty field
    // and bytes that cannot be decoded all end with an empty picture, never with that of the
    // previous product.
    imagemFoto = QImage();
    if (idProduto > 0 && productsData().SelecionaFOTO_PRODUTO_ID(idProduto)) {
        const QByteArray bytes =
            productsData().cdsFOTO->fieldByName(QStringLiteral("FOTO"))->asBytes();
        if (!bytes.isEmpty())
            imagemFoto.loadFromData(bytes);
    }
    const QPixmap figura = imagemFoto.isNull() ? QPixmap() : QPixmap::fromImage(imagemFoto);
    // One label gets the picture fitted to its size, the other the full picture. With the ratio
    // kept, 800 x 600 in a 200 x 200 label becomes 200 x 150. An empty pixmap is passed on as it
    // is, because Qt warns when asked to scale one.
    DBImageFoto->setPixmap(figura.isNull() ? figura
                                           : figura.scaled(DBImageFoto->size(), Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation));
    ImagemFoto->setPixmap(figura);
}

void TfCadProduto::tbsFotoShow()
{
    if (!bExec_OnShow_Historico)
        return;
    // While the product is being edited the photo is not read again: carregaFoto would replace a
    // picture chosen but not yet saved with the stored one.
    if (produto()->isEditing()) {
        modoNavegacao();
        return;
    }
    ScreenProgressGuard espera;
    modoCadastro();
    // An empty id edit gives 0, which carregaFoto shows as no photo.
    carregaFoto(DBEditID->text().toInt());
    giro->ZerarEditsGiro();
}

void TfCadProduto::sbInserirFotoClick()
{
    // The save action being enabled stands for insert or change mode. Outside it FOTO_SIZE must
    // not be written, since no save would follow.
    if (!ac_salvar->isEnabled()) {
        Messages::warning(
            QStringLiteral("Atenção...\nPara inserir foto tem que estar em mode de Inclusão/Alteração."));
        return;
    }
    // When escolherArquivoFoto is set it supplies the path in place of the file dialog. An empty
    // path counts as cancelled in both cases.
    const QString arquivo = escolherArquivoFoto
                                ? escolherArquivoFoto()
                                : QFileDialog::getOpenFileName(
                                      this, QStringLiteral("Foto do Produto"), QString(),
                                      QStringLiteral("JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)"));
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(arquivo));
    // Checked before the file is read into memory: 101999 bytes pass, 102000 are refused.
    if (f.size() >= kLimiteFoto) {
        Messages::warning(QStringLiteral("Atenção... \nTamanho da imagem excedeu 100Kb"));
        return;
    }
    const QByteArray bytes = f.readAll();
    // Decoded into a local image first, so a file that fails to load leaves the current photo, its
    // size and the changed flag as they were.
    QImage figura;
    if (!figura.loadFromData(bytes, "JPG"))
        throw Error(QStringLiteral("O arquivo \"%1\" não é uma imagem JPEG válida.").arg(arquivo));
    // The size in kilobytes with two decimals, as the edit shows it.
    const double tamanho = Format::parseDecimal(
        Format::formatFloat(QStringLiteral("0.00"), double(bytes.size()) / 1000));
    produto()->fieldByName(QStringLiteral("FOTO_SIZE"))->setAsFloat(tamanho);
    imagemFoto = figura;
    const QPixmap pixmap = QPixmap::fromImage(figura);
    DBImageFoto->setPixmap(
        pixmap.scaled(DBImageFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ImagemFoto->setPixmap(pixmap);
    // Nothing has gone to the database yet; the picture waits in imagemFoto and this flag marks it
    // as changed.
    m_fotoAlterada = true;
}

void TfCadProduto::sbExcluirFotoClick()
{
    if (!ac_salvar->isEnabled()) {
        Messages::warning(
            QStringLiteral("Atenção...\nPara inserir foto tem que estar em mode de Inclusão/Alteração."));
        return;
    }
    // Removing is a pending change like inserting one: the labels and imagemFoto are emptied, the
    // size becomes 0 and the flag is raised, while the stored photo is not touched here.
    DBImageFoto->clear();
    ImagemFoto->clear();
    imagemFoto = QImage();
    produto()->fieldByName(QStringLiteral("FOTO_SIZE"))->setAsFloat(0);
    m_fotoAlterada = true;
}

// --- manufacturer reference -----------------------------------------------------------------------

void TfCadProduto::sbConsultaRefFabricanteClick()
{
    // Reference and brand are both read from the product's current row, so the lookup compares
    // what the record holds, including values changed in the row but not yet saved.
    ClientDataSet *p = produto();
    TfProduto_ReferenciaRelacionadas::consultar(
        this, p->fieldByName(QStringLiteral("REFFABRICANTE"))->asString(),
        p->fieldByName(QStringLiteral("ID_PRODUTO_MARCA"))->asInteger());
}
