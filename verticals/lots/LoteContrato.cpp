/*
 * Builds and fills the labels that identify a contract's lot, and fetches the development's photo.
 * A screen calls montar first to create the labels, then can hand them to mostrar, which leaves
 * the customer label to the caller. Names and photos come through the shared DMLoteamentoClient,
 * which must exist by then.
 */
#include "verticals/lots/LoteContrato.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/NamedWidgets.h"
#include "verticals/lots/DMLoteamentoClient.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

using NamedWidgets::nomeado;

namespace LoteContrato {

QGridLayout *montar(QGroupBox *grupo, QLabel *&cliente, QLabel *&empreendimento, QLabel *&quadra,
                    QLabel *&lote, const Legendas &legendas)
{
    // Passing the group installs the grid on it, so the group must not have a layout yet; the
    // group also owns the labels.
    auto *g = new QGridLayout(grupo);
    cliente = nomeado(new QLabel(grupo), "lblCliente");
    empreendimento = nomeado(new QLabel(grupo), "lblEmpreendimento");
    quadra = nomeado(new QLabel(grupo), "lblQuadra");
    lote = nomeado(new QLabel(grupo), "lblLote");
    auto legenda = [grupo](const char *texto) { return new QLabel(QString::fromUtf8(texto), grupo); };
    g->addWidget(legenda(legendas.cliente), 0, 0);
    g->addWidget(cliente, 0, 1, 1, 3);
    g->addWidget(legenda(legendas.empreendimento), 1, 0);
    g->addWidget(empreendimento, 1, 1, 1, 3);
    g->addWidget(legenda(legendas.quadra), 2, 0);
    g->addWidget(quadra, 2, 1);
    g->addWidget(legenda(legendas.lote), 2, 2);
    g->addWidget(lote, 2, 3);
    g->setColumnStretch(3, 1);
    return g;
}

void mostrar(QLabel *empreendimento, QLabel *quadra, QLabel *lote, int idEmpreendimento,
             int idEmpresa, const QString &sQuadra, const QString &sNumeroLote)
{
    quadra->setText(sQuadra);
    // Lot 7 shows as 007; text that is not a number converts to 0.
    lote->setText(Format::formatFloat(QStringLiteral("000"), sNumeroLote.toDouble()));
    const QString nome = DMLoteamentoClient->PegarResultadoCampoTabela(
        QStringLiteral("NOME"),
        QStringLiteral(" Select NOME From LT_EMPREENDIMENTO  Where ID = :pa0 AND ID_EMPRESA = "
                       ":pa1 "),
        {idEmpreendimento, idEmpresa});
    // The name goes in last, so a % followed by a digit inside it is not taken for a placeholder.
    empreendimento->setText(QStringLiteral("%1-%2").arg(idEmpreendimento).arg(nome));
}

QImage fotoEmpreendimento(int idEmpreendimento, int idEmpresa)
{
    // Stays null when no row is found or the bytes are not a readable picture.
    QImage foto;
    if (DMLoteamentoClient->SelecionarFoto_Empreendimento(
            QStringLiteral(" AND ID = :pa0 AND ID_EMPRESA = :pa1"), {idEmpreendimento, idEmpresa})) {
        foto.loadFromData(
            DMLoteamentoClient->cdsFoto_Empreendimento->fieldByName(QStringLiteral("FOTO"))
                ->asBytes());
    }
    return foto;
}

} // namespace LoteContrato
