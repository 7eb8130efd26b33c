// Deletions and small updates the screens ask of the second module: receivables' collection
// links and product photos.
#include "data/DMClient2.h"

#include "data/DMClient.h"
#include "data/UserFeedback.h"

#include <QBuffer>
#include <QImage>

namespace {

using L = AuditLabel;

} // namespace

// --- collection links
// ------------------------------------------------------------------------------

bool TDMClient2::ExcluirVinculoContaCobranca(int iID_Empresa_Cobranca, int iID_Lancamento_A_Receber,
                                             int iID_Empresa)
{
    return runStatement(
        QStringLiteral(" Delete  From COBRANCA_LANCAMENTO_A_RECEBER "
                       "  Where ID_EMPRESA_COBRANCA = :pa0 "
                       " and ID_LANCAMENTO_A_RECEBER = :pa1  and ID_EMPRESA = :pa2 "),
        {iID_Empresa_Cobranca, iID_Lancamento_A_Receber, iID_Empresa},
        QStringLiteral("Excluir vinculo Cobrança Contas à Receber."));
}

bool TDMClient2::ExcluirVinculoLancamento_Cobranca(int iID_Lancamento_A_Receber, int iID_Empresa)
{
    return runStatement(
        QStringLiteral(" Delete  From COBRANCA_LANCAMENTO_A_RECEBER "
                       "  Where ID_LANCAMENTO_A_RECEBER = :pa0  and ID_EMPRESA = :pa1 "),
        {iID_Lancamento_A_Receber, iID_Empresa},
        QStringLiteral("Excluir vinculo Cobrança Contas à Receber."));
}

// --- product photo
// ---------------------------------------------------------------------------------

bool TDMClient2::ExcluirFotoProduto(int iID)
{
    return runStatement(QStringLiteral(" UPDATE PRODUTO SET FOTO = null   Where ID = :pa0"), {iID},
                        QStringLiteral("Excluir Foto Produto."), QStringLiteral("Erro UPDATE SQL"));
}

bool TDMClient2::GravarFotoProduto(int iID, const QImage &xImagem)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (xImagem.isNull() || !xImagem.save(&buffer, "JPEG")) {
        reportSqlError(QStringLiteral("Gravar Foto Produto."),
                       QStringLiteral("Não há imagem para gravar."),
                       QStringLiteral("Erro UPDATE SQL"));
        return false;
    }
    return runStatement(QStringLiteral(" UPDATE PRODUTO SET FOTO = :pa0   Where ID = :pa1"),
                        {jpeg, iID}, QStringLiteral("Gravar Foto Produto."),
                        QStringLiteral("Erro UPDATE SQL"));
}
