// Banco do Nordeste's occurrence table, operation types and the motive texts of the return's
// columns, and the slots that answer from them.
#include "collection/banks/BancoNordeste.h"

#include "collection/banks/ClassicCnab400Codes.h"

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;

// Return occurrences of Banco do Nordeste's own, over the classic table: 51 has no text of
// the bank's own.
const Code kOcorrencias[] = {
    {51, toRetornoEntradaRejeitadaCarne, nullptr},
};

// One pair of carteira and operation type, both pointing at string literals, so there is nothing
// to free.
struct TipoOperacao
{
    const char *carteira;
    const char *tipo;
};
// Several carteiras may share a type, so the table can be read from carteira to type but not back:
// "21" could be "01" or "04".
const TipoOperacao kTiposOperacao[] = {
    {"01", "21"}, {"04", "21"}, {"02", "41"}, {"05", "41"}, {"06", "31"}, {"I", "51"},
};

// Motive n (01 to 77) is flagged at column 280 + n - 1 of a return detail.
constexpr int kPrimeiraColuna = 280;
// The position in this array decides which column a text answers for, not the number written in
// the text. Index 0 is column 280 and index 16 is column 296, "17-Falta Valor do Título.".
// Inserting, removing or reordering an entry would move the later motives to the wrong columns.
const char *const kMotivosColuna[] = {
    "01-Falta valor do IOC.",
    "02-Não permite desconto.",
    "03-Código do serviço inválido.",
    "04-Novo vencimento igual ou menor que o da entrada.",
    "05-Novo vencimento igual ao do Título.",
    "06-Espécie de documento inválida.",
    "07-Espécie de documento inexistente.",
    "08-Tipo de operação inválido.",
    "09-Tipo de operação inexistente.",
    "10-Contrato proibido para esta carteira.",
    "11-Falta número do contrato.",
    "12-Proibido informar tipo de conta.",
    "13-Tipo de conta do contrato inexistente.",
    "14-Dígito do contrato não confere.",
    "15-Contrato inexistente.",
    "16-Data de emissão inválida.",
    "17-Falta Valor do Título.",
    "18-Vencimento inválido.",
    "19-Data de vencimento anterior à emissão.",
    "20-Falta vencimento do desconto.",
    "21-Data do desconto inválida.",
    "22-Data do desconto posterior ao vencimento.",
    "23-Falta valor do desconto.",
    "24-Falta mora de um dia.",
    "25-Banco/agência cobrador inexistente.",
    "26-Banco/agência cobrador não cadastrado.",
    "27-Código de pessoa inválido.",
    "28-Falta CEP, banco e agência cobrador.",
    "29-Falta nome do sacado.",
    "30-Falta endereço do sacado.",
    "31-Falta cidade do sacado.",
    "32-Falta estado do sacado.",
    "33-Estado inválido.",
    "34-Falta CPF/CNPJ do sacado.",
    "35-Falta numeração do bloqueto emitido pelo cedente.",
    "36-Título pré-numerado já existente.",
    "37-Dígito do título não confere.",
    "38-Proibido protesto automático.",
    "39-Proibido protesto para esta espécie de documento.",
    "40-Valor do desconto maior ou igual ao valor do título.",
    "41-Dígito Nosso Número com Erro.",
    "42-Nosso número fora da faixa do cedente.",
    "43-Valor do abatimento maior ou igual ao valor do título.",
    "44-Falta valor do abatimento.",
    "45-Valor do IOC maior que o valor do título.",
    "46-Título já registrado.",
    "47-Título não encontrado.",
    "48-Título já baixado.",
    "49-Título já liquidado.",
    "50-Valor dos juros de mora inválido.",
    "51-Data de mora inválida.",
    "52-Data de mora anterior ao vencimento.",
    "53-Percentual de multa inválido.",
    "54-Data da multa inválida.",
    "55-Instrução de protesto inválida.",
    "56-Prazo de protesto inválido.",
    "57-Título com instrução de protesto já existente.",
    "58-Título sem instrução de protesto.",
    "59-Título já enviado a cartório.",
    "60-Pedido de sustação fora do prazo.",
    "61-Alteração de vencimento não permitida.",
    "62-Abatimento não permitido para o título.",
    "63-Desconto não permitido para o título.",
    "64-CEP inválido.",
    "65-CEP não atendido pelo banco.",
    "66-CPF/CNPJ do sacado inválido.",
    "67-Nome do sacado inválido.",
    "68-Endereço do sacado inválido.",
    "69-Cidade do sacado inválida.",
    "70-Código da ocorrência inválido.",
    "71-Ocorrência não permitida para a carteira.",
    "72-Agência do cedente inválida.",
    "73-Conta do cedente inválida.",
    "74-Cedente não cadastrado.",
    "75-Seu número em branco.",
    "76-Data de emissão posterior à data de processamento.",
    "77-Dias vencidos superior ao prazo de devolução.",
};
// Columns 280 to 356 are 77 flags, so a lost or doubled entry stops the build. Two swapped entries
// would still pass, since only the count is tested.
static_assert(std::size(kMotivosColuna) == 77);

} // namespace

QString TTucaBancoNordeste::CarteiraToTipoOperacao(const QString &carteira) const
{
    for (const TipoOperacao &row : kTiposOperacao) {
        // The comparison is exact, so the leading zero matters: "01" finds "21", while "1" matches
        // no row.
        if (carteira == QLatin1String(row.carteira))
            return QString::fromLatin1(row.tipo);
    }
    // An unlisted carteira comes back unchanged, an empty one included. The barcode pads the
    // result to two digits, while the slip shows it as it is.
    return carteira;
}

QString TTucaBancoNordeste::MotivoRejeicaoColuna(int coluna) const
{
    const int i = coluna - kPrimeiraColuna;
    // Column 279 gives -1 and column 357 gives 77, both outside the table, and both answer with an
    // empty text. The size is cast to int so that the negative index is compared as a signed
    // number.
    if (i < 0 || i >= int(std::size(kMotivosColuna)))
        return QString();
    // The texts contain accented letters and are decoded as UTF-8; the operation types above are
    // plain digits, for which Latin-1 is enough.
    return QString::fromUtf8(kMotivosColuna[i]);
}

Occurrences::BankCodes NordesteCodes::tabelas()
{
    // The bank's own row for occurrence 51 is given to both return formats, with the classic table
    // as the common one behind it. The instruction table is the one the remittance detail takes
    // its occurrence code from. The column texts above are not part of this set: the return reader
    // gets them through MotivoRejeicaoColuna, since this bank flags motives by column.
    return {.retorno400 = kOcorrencias,
            .retorno240 = kOcorrencias,
            .retornoComum = ClassicCnab400::ocorrencias(),
            .instrucoes = ClassicCnab400::instrucoes(),
            .motivos400 = ClassicCnab400::motivos(),
            .motivos240 = ClassicCnab400::motivos()};
}
