/*
 * Turns a Record into the 240-position lines of a remittance. The tables give the positions, fill
 * and source of each field; a Layout lays a bank's tables over them, checks that no position is
 * skipped, folds runs of constants into single literals and gives the result to the record
 * builder. When a line is written, the rows' lambdas read the Record, so the title, codes,
 * counters and totals they use have to be in place before write or writeInto is called. The
 * functions at the end turn enums and amounts of a title into the codes that rows put in the file.
 */
#include "collection/Cnab240.h"

#include "collection/Cedente.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

using namespace Cnab;

namespace Cnab240 {

// Needs titulo to be set, as it is read here without a test; only the upper end of i is checked,
// so callers count from 0.
QString Record::mensagem(int i) const
{
    const QStringList &m = titulo->Mensagem();
    return i < m.size() ? m.at(i) : QString();
}

// The title wins when there is one, even if where was filled too; headers and trailers have no
// title and fall back to where.
QString Record::whereText() const
{
    return titulo ? recordOf(*titulo) : where;
}

namespace {

// Appends what a row without a value always writes (ASCII only); false for a row whose text
// depends on the record or that the builder would refuse.
bool fixedText(const Row &row, std::string &text)
{
    // A row with any of the three getters takes its content from the record and ends a run of
    // constants. Each refusal in this function comes before the first append, so on false the text
    // still holds just the rows gathered before this one, which the constructor relies on.
    if (row.value || row.number || row.view)
        return false;
    char fill = ' ';
    if (row.fill == Lit) {
        const std::string_view label = row.label ? row.label : "";
        // The label is measured in bytes, which equals positions only for ASCII. A label that is
        // too long is left out of the merging so that the builder still meets the row as it was
        // declared.
        if (int(label.size()) > row.width
            || !std::all_of(label.begin(), label.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return false;
        text += label;
        // A literal shorter than its field is padded on the right with blanks, whereas a numeric
        // row without a getter is filled with zeros below.
        text.append(size_t(row.width) - label.size(), ' ');
        return true;
    }
    if (row.fill == N || row.fill == NR)
        fill = '0';
    text.append(size_t(row.width), fill);
    return true;
}

} // namespace

// Works in three passes: lay the layers over each other, sort and check the positions, then merge
// the constants. The rows are copied into m_rows, so the tables passed in are not changed and
// several layouts can start from the same one.
Layout::Layout(std::initializer_list<Rows> layers)
{
    for (const Rows &layer : layers) {
        for (const Row &row : layer) {
            const int end = row.start + row.width;
            // Both ranges are half-open, so fields that merely touch do not count as overlapping.
            // With kCepEmDuasPartes over segment Q, the row 129-133 removes the standard CEP at
            // 129-136; the row 134-136 then finds nothing to remove, since its neighbour ends
            // where it begins. The whole overlapped row goes, so a replacement that covers only
            // part of it must come with rows for the remaining positions.
            std::erase_if(m_rows, [&](const Row &r) {
                return r.start < end && row.start < r.start + r.width;
            });
            m_rows.push_back(row);
        }
    }
    std::sort(m_rows.begin(), m_rows.end(),
              [](const Row &a, const Row &b) { return a.start < b.start; });
    // The first position not yet covered, counted from 1. After the overlaps were removed above, a
    // mismatch here means a gap, such as a bank's narrow row that displaced a wider one. The end
    // of the last row is not compared in this loop; the expected 240 goes to m_record below.
    int next = 1;
    for (const Row &row : m_rows) {
        if (row.start != next) {
            throw Error(QStringLiteral("Layout de registro mal definido: o campo \"%1\" começa "
                                       "na posição %2, mas a anterior termina na %3.")
                            .arg(row.label ? QString::fromUtf8(row.label) : QString())
                            .arg(row.start)
                            .arg(next - 1));
        }
        next = row.start + row.width;
    }
    // A run of rows without a value (literals, blanks, zeros) is written as one literal: the
    // standard and a bank's rows split them finely, and every row costs a step of the builder
    // for each record. The texts live as long as any copy of the layout.
    auto texts = std::make_shared<std::deque<std::string>>();
    std::vector<Row> merged;
    merged.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size();) {
        size_t j = i;
        std::string text;
        while (j < m_rows.size() && fixedText(m_rows[j], text))
            ++j;
        // A difference of 0 is a row that reads the record, and 1 is a lone constant. Neither
        // gains from merging, so the row is kept as declared, label included, and the scan moves
        // on by one.
        if (j - i < 2) {
            merged.push_back(m_rows[i]);
            i = std::max(j, i + 1);
            continue;
        }
        // The merged row keeps a bare pointer to this text. Adding to the end of a deque leaves
        // its existing elements where they are, so earlier pointers stay valid; a vector could
        // move its strings as it grew and break them.
        texts->push_back(std::move(text));
        // The width is the length of the joined text, which works because every piece was padded
        // to its own width and is ASCII. In segment Q, "0001" at 4 and "3" at 8 become the literal
        // "00013" at 4 with width 5.
        merged.push_back({m_rows[i].start, int(texts->back().size()), Lit, texts->back().c_str()});
        i = j;
    }
    // The merged rows must be in the member before m_record is made, because the builder is given
    // a view of m_rows. Holding m_texts in a shared pointer lets copies of the layout use the same
    // texts that their rows point to.
    m_rows = std::move(merged);
    m_texts = std::move(texts);
    m_record = Cnab::RecordLayout<Record>({Rows(m_rows)}, 240);
}

QString Layout::write(const Record &record, const QString &where) const
{
    return m_record.write(record, where);
}

void Layout::writeInto(const Record &record, const QString &where, QString &out) const
{
    m_record.writeInto(record, out, where);
}

void Layout::writeInto(const Record &record, const TTucaTitulo &titulo, QString &out) const
{
    m_record.writeInto(record, out, titulo);
}

namespace {

using R = Record;

QString number(int n)
{
    return decimalText(n);
}

// The date's digits (ddmmyyyy) when there is an amount, else zeros.
int64_t dataSeValorDigits(Currency valor, const QDate &data)
{
    // Both tests matter: a date left on a title without the amount must not reach the file, and an
    // amount without a valid date gives zeros as well.
    return valor > Currency() && data.isValid() ? ddmmyyyy(data) : 0;
}

// After the label come three getter slots: text made for the call, a whole number, and a view. A
// view must point to something that outlives the lambda, such as r.banco; digits() and trimmed()
// make new text, so those rows use the first slot. Positions count from 1, and each row has to
// start where the one before it ends.
const Row kArquivoHeaderRows[] = {
    {1, 3, N, "Banco", {}, {}, [](const R &r) -> QStringView { return r.banco; }},
    {4, 4, Lit, "0000"},
    {8, 1, Lit, "0"},
    {9, 9, A},
    {18, 1, A, "Tipo de inscrição",
     [](const R &r) { return LayoutRules::tipoInscricao(r.c.TipoInscricao); }},
    {19, 14, N, "CNPJ/CPF do beneficiário", [](const R &r) { return digits(r.c.CNPJCPF()); }},
    {33, 20, N, "Convênio", [](const R &r) { return r.c.Convenio.trimmed(); }},
    {53, 5, N, "Agência", [](const R &r) { return digits(r.c.Agencia()); }},
    {58, 1, A, "Dígito da agência", {}, {},
     [](const R &r) -> QStringView { return r.c.AgenciaDigito; }},
    {59, 12, N, "Conta", [](const R &r) { return digits(r.c.Conta()); }},
    {71, 1, A, "Dígito da conta", {}, {},
     [](const R &r) -> QStringView { return r.c.ContaDigito; }},
    {72, 1, A},
    {73, 30, AT, "Nome do beneficiário", [](const R &r) { return r.c.Nome; }},
    {103, 30, AT, "Nome do banco", [](const R &r) { return r.nomeBanco; }},
    {133, 10, A},
    {143, 1, Lit, "1"},
    {144, 8, A, "Data de geração", [](const R &r) { return date(r.agora.date(), "ddmmyyyy"); }},
    {152, 6, A, "Hora de geração", [](const R &r) { return time(r.agora); }},
    {158, 6, N, "Número da remessa", [](const R &r) { return number(r.numeroRemessa); }},
    {164, 3, N, "Versão do layout do arquivo", [](const R &r) { return number(r.versaoArquivo); }},
    {167, 5, Lit, "00000"},
    {172, 20, A},
    {192, 20, A},
    {212, 29, A},
};

// The document takes 15 positions here against 14 in the file header, so the fields from Convênio
// to the payee's name sit one position further right. Rows cannot be copied between the two tables
// without moving their start.
const Row kLoteHeaderRows[] = {
    {1, 3, N, "Banco", {}, {}, [](const R &r) -> QStringView { return r.banco; }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 2, Lit, "01"},
    {12, 2, A},
    {14, 3, N, "Versão do layout do lote", [](const R &r) { return number(r.versaoLote); }},
    {17, 1, A},
    {18, 1, A, "Tipo de inscrição",
     [](const R &r) { return LayoutRules::tipoInscricao(r.c.TipoInscricao); }},
    {19, 15, N, "CNPJ/CPF do beneficiário", [](const R &r) { return digits(r.c.CNPJCPF()); }},
    {34, 20, N, "Convênio", [](const R &r) { return r.c.Convenio.trimmed(); }},
    {54, 5, N, "Agência", [](const R &r) { return digits(r.c.Agencia()); }},
    {59, 1, A, "Dígito da agência", {}, {},
     [](const R &r) -> QStringView { return r.c.AgenciaDigito; }},
    {60, 12, N, "Conta", [](const R &r) { return digits(r.c.Conta()); }},
    {72, 1, A, "Dígito da conta", {}, {},
     [](const R &r) -> QStringView { return r.c.ContaDigito; }},
    {73, 1, A},
    {74, 30, AT, "Nome do beneficiário", [](const R &r) { return r.c.Nome; }},
    {104, 40, A},
    {144, 40, A},
    {184, 8, N, "Número da remessa", [](const R &r) { return number(r.numeroRemessa); }},
    {192, 8, A, "Data de gravação", [](const R &r) { return date(r.agora.date(), "ddmmyyyy"); }},
    {200, 8, N},
    {208, 33, A},
};

// The rows mix two sources: dates and amounts come straight from the title, while the movement,
// nosso número, carteira, kind and the codes for interest, discount, protest and write-off come
// from the Record. The dates of interest and discount turn to zeros without an amount, but their
// codes do not follow by themselves, so whoever fills the Record has to keep the code in step with
// the amount.
const Row kSegmentoPRows[] = {
    {1, 3, N, "Banco", {}, {}, [](const R &r) -> QStringView { return r.banco; }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", {}, [](const R &r) -> int64_t { return r.registro; }},
    {14, 1, Lit, "P"},
    {15, 1, A},
    {16, 2, A, "Movimento", {}, {}, [](const R &r) -> QStringView { return r.movimento; }},
    {18, 5, N, "Agência", [](const R &r) { return digits(r.c.Agencia()); }},
    {23, 1, A, "Dígito da agência", {}, {},
     [](const R &r) -> QStringView { return r.c.AgenciaDigito; }},
    {24, 12, N, "Conta", [](const R &r) { return digits(r.c.Conta()); }},
    {36, 1, A, "Dígito da conta", {}, {},
     [](const R &r) -> QStringView { return r.c.ContaDigito; }},
    {37, 1, A},
    {38, 20, A, "Nosso número", {}, {}, [](const R &r) -> QStringView { return r.nossoNumero; }},
    {58, 1, A, "Carteira", {}, {}, [](const R &r) -> QStringView { return r.carteira; }},
    {59, 1, Lit, "1"},
    {60, 1, Lit, "1"},
    {61, 2, A, "Emissão e distribuição",
     [](const R &r) { return emissaoDistribuicao(r.c.ResponEmissao); }},
    {63, 15, A, "Número do documento", {}, {},
     [](const R &r) -> QStringView { return r.t().NumeroDocumento(); }},
    {78, 8, N, "Vencimento", {}, [](const R &r) { return ddmmyyyy(r.t().Vencimento()); }},
    {86, 15, N, "Valor do título", {}, [](const R &r) { return centsOf(r.t().ValorDocumento()); }},
    {101, 5, N},
    {106, 1, A},
    {107, 2, A, "Espécie do título", {}, {}, [](const R &r) -> QStringView { return r.especie; }},
    {109, 1, A, "Aceite", [](const R &r) { return aceite(r.t()); }},
    {110, 8, N, "Data de emissão", {}, [](const R &r) { return ddmmyyyy(r.t().DataDocumento()); }},
    {118, 1, A, "Código de juros", {}, {}, [](const R &r) -> QStringView { return r.codigoJuros; }},
    {119, 8, N, "Data de juros", {},
     [](const R &r) { return dataSeValorDigits(r.t().ValorMoraJuros, r.t().DataMoraJuros()); }},
    {127, 15, N, "Juros de mora", {},
     [](const R &r) { return centsIfAnyOf(r.t().ValorMoraJuros); }},
    {142, 1, A, "Código do desconto", {}, {},
     [](const R &r) -> QStringView { return r.codigoDesconto; }},
    {143, 8, N, "Data do desconto", {},
     [](const R &r) { return dataSeValorDigits(r.t().ValorDesconto, r.t().DataDesconto()); }},
    {151, 15, N, "Valor do desconto", {},
     [](const R &r) { return centsIfAnyOf(r.t().ValorDesconto); }},
    {166, 15, N, "Valor do IOF", {}, [](const R &r) { return centsOf(r.t().ValorIOF); }},
    {181, 15, N, "Valor do abatimento", {},
     [](const R &r) { return centsOf(r.t().ValorAbatimento); }},
    {196, 25, A, "Seu número", {}, {}, [](const R &r) -> QStringView { return r.t().SeuNumero(); }},
    {221, 1, A, "Código de protesto", {}, {},
     [](const R &r) -> QStringView { return r.codigoProtesto; }},
    {222, 2, N, "Dias para protesto", {}, {},
     [](const R &r) -> QStringView { return r.diasProtesto; }},
    {224, 1, A, "Código de baixa", {}, {}, [](const R &r) -> QStringView { return r.codigoBaixa; }},
    {225, 3, N, "Dias para baixa", {}, {}, [](const R &r) -> QStringView { return r.diasBaixa; }},
    {228, 2, Lit, "09"},
    {230, 10, N},
    {240, 1, A},
};

const Row kSegmentoQRows[] = {
    {1, 3, N, "Banco", {}, {}, [](const R &r) -> QStringView { return r.banco; }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", {}, [](const R &r) -> int64_t { return r.registro; }},
    {14, 1, Lit, "Q"},
    {15, 1, A},
    {16, 2, A, "Movimento", {}, {}, [](const R &r) -> QStringView { return r.movimento; }},
    {18, 1, A, "Tipo de inscrição do pagador",
     [](const R &r) { return LayoutRules::tipoInscricao(r.p().Pessoa); }},
    {19, 15, N, "CNPJ/CPF do pagador", {}, [](const R &r) { return digitsNumber(r.p().CNPJCPF); }},
    {34, 40, AT, "Nome do pagador", {}, {},
     [](const R &r) -> QStringView { return r.p().NomeSacado; }},
    {74, 40, AT, "Endereço do pagador",
     {}, {},
     [](const R &r) {
         // The joined address needs storage that lasts beyond this lambda, so it is built in the
         // record's own room, which is mutable because rows see a const Record.
         return joinAddressIn(r.room, r.p().Logradouro, r.p().Numero, r.p().Complemento);
     }},
    {114, 15, AT, "Bairro do pagador", {}, {},
     [](const R &r) -> QStringView { return r.p().Bairro; }},
    {129, 8, N, "CEP do pagador", {}, [](const R &r) { return digitsNumber(r.p().CEP); }},
    {137, 15, AT, "Cidade do pagador", {}, {},
     [](const R &r) -> QStringView { return r.p().Cidade; }},
    {152, 2, A, "UF do pagador", {}, {}, [](const R &r) -> QStringView { return r.p().UF; }},
    {154, 1, A, "Tipo de inscrição do sacador/avalista",
     [](const R &r) {
         // The kind depends on the document alone. A guarantor with a name but no document gets
         // kind "0" here, while the name is still written at 170.
         return r.a().CNPJCPF.isEmpty() ? QStringLiteral("0")
                                        : LayoutRules::tipoInscricao(r.a().Pessoa);
     }},
    {155, 15, N, "CNPJ/CPF do sacador/avalista", {},
     [](const R &r) { return digitsNumber(r.a().CNPJCPF); }},
    {170, 40, AT, "Sacador/avalista", {}, {},
     [](const R &r) -> QStringView { return r.a().NomeAvalista; }},
    {210, 3, Lit, "000"},
    {213, 20, A},
    {233, 8, A},
};

// Most of this record is constant, so merging shortens it a great deal: unless a bank lays rows
// over them, positions 18-65 become one literal of 48 zeros, and 90-240 become another of 151
// characters. Rows laid over the middle, such as kMensagensNoSegmentoR, split the second run
// again.
const Row kSegmentoRRows[] = {
    {1, 3, N, "Banco", {}, {}, [](const R &r) -> QStringView { return r.banco; }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", {}, [](const R &r) -> int64_t { return r.registro; }},
    {14, 1, Lit, "R"},
    {15, 1, A},
    {16, 2, A, "Movimento", {}, {}, [](const R &r) -> QStringView { return r.movimento; }},
    {18, 1, Lit, "0"},
    {19, 8, N},
    {27, 15, N},
    {42, 1, Lit, "0"},
    {43, 8, N},
    {51, 15, N},
    {66, 1, A, "Código da multa", [](const R &r) { return codigoMulta(r.t()); }},
    // The digits of the date (zeros without a fine), and the percentage x 100.
    {67, 8, N, "Data da multa", {},
     [](const R &r) -> int64_t {
         // The percentage decides, not the date: a fine date without a percentage above zero is
         // written as zeros, in step with the code "0" that codigoMulta gives at 66.
         return r.t().PercentualMulta() > 0 ? ddmmyyyy(r.t().DataMulta()) : 0;
     }},
    {75, 15, N, "Valor da multa", {},
     [](const R &r) -> int64_t {
         // Two decimals are implied, so 2.5 is written as 250. The product is rounded because
         // floating point can fall just short: 0.29 times 100 comes to slightly under 29, and
         // cutting it off would write 28.
         return r.t().PercentualMulta() > 0 ? roundHalfEven(r.t().PercentualMulta() * 100.0) : 0;
     }},
    {90, 10, A},
    {100, 40, A},
    {140, 40, A},
    {180, 20, A},
    {200, 8, N},
    {208, 3, N},
    {211, 5, N},
    {216, 1, A},
    {217, 12, N},
    {229, 1, A},
    {230, 1, A},
    {231, 1, Lit, "0"},
    {232, 9, A},
};

// The texts come through linha(), so from Record::mensagens and not from the title. Five lines of
// 40 fill 19-218; a sixth or later entry is not written by these rows.
const Row kSegmentoSRows[] = {
    {1, 3, N, "Banco", {}, {}, [](const R &r) -> QStringView { return r.banco; }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", {}, [](const R &r) -> int64_t { return r.registro; }},
    {14, 1, Lit, "S"},
    {15, 1, A},
    {16, 2, A, "Movimento", {}, {}, [](const R &r) -> QStringView { return r.movimento; }},
    {18, 1, Lit, "3"},
    {19, 40, AT, "Mensagem 1", [](const R &r) { return r.linha(0); }},
    {59, 40, AT, "Mensagem 2", [](const R &r) { return r.linha(1); }},
    {99, 40, AT, "Mensagem 3", [](const R &r) { return r.linha(2); }},
    {139, 40, AT, "Mensagem 4", [](const R &r) { return r.linha(3); }},
    {179, 40, AT, "Mensagem 5", [](const R &r) { return r.linha(4); }},
    {219, 22, A},
};

// The counts and the total have to be final before this record is written. The 2 added to the
// segments stands for the batch header and this trailer: three titles of three segments each give
// 9 + 2 = 11.
const Row kLoteTrailerRows[] = {
    {1, 3, N, "Banco", {}, {}, [](const R &r) -> QStringView { return r.banco; }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "5"},
    {9, 9, A},
    {18, 6, N, "Registros do lote", [](const R &r) { return number(r.segmentos + 2); }},
    {24, 6, N, "Títulos do lote", [](const R &r) { return number(r.titulos); }},
    {30, 17, N, "Valor dos títulos", {}, [](const R &r) { return centsOf(r.total); }},
    {47, 6, N},
    {53, 17, N},
    {70, 6, N},
    {76, 17, N},
    {93, 6, N},
    {99, 17, N},
    {116, 8, A},
    {124, 117, A},
};

// Counts every line of the file: the segments plus the header and trailer of both batch and file.
// The nine segments of three titles with three each give 9 + 4 = 13. The batch number and the
// count of batches are literals, so the tables describe a file with one batch.
const Row kArquivoTrailerRows[] = {
    {1, 3, N, "Banco", {}, {}, [](const R &r) -> QStringView { return r.banco; }},
    {4, 4, Lit, "9999"},
    {8, 1, Lit, "9"},
    {9, 9, A},
    {18, 6, Lit, "000001"},
    {24, 6, N, "Registros do arquivo", [](const R &r) { return number(r.segmentos + 4); }},
    {30, 6, N},
    {36, 205, A},
};

// Both halves are views into r.cep, so no text is made: "12345678" gives "12345" and "678". The
// value has to be plain digits, since a hyphen would shift the split.
const Row kCepEmDuasPartesRows[] = {
    {129, 5, N, "CEP do pagador", {}, {},
     [](const R &r) -> QStringView { return QStringView(r.cep).left(5); }},
    {134, 3, N, "Sufixo do CEP do pagador", {}, {},
     [](const R &r) -> QStringView { return QStringView(r.cep).mid(5); }},
};

// The three rows cover exactly the standard's 154-209, so laying them over segment Q leaves no
// gap. Having no getters, they also join the constants that follow into one literal.
const Row kSemSacadorAvalistaRows[] = {
    {154, 1, Lit, "0"},
    {155, 15, N},
    {170, 40, A},
};

// These read the title's message directly, unlike segment S, and so need titulo to be set. They
// take the places of two blank rows of the same width, which keeps the tiling whole.
const Row kMensagensNoSegmentoRRows[] = {
    {100, 40, AT, "Mensagem 1", [](const R &r) { return r.mensagem(0); }},
    {140, 40, AT, "Mensagem 2", [](const R &r) { return r.mensagem(1); }},
};

using enum TTucaTipoOcorrencia;
const Occurrences::Code kMovimentosRows[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {7, toRemessaConcederDesconto, nullptr},
    {8, toRemessaCancelarDesconto, nullptr},
    {9, toRemessaProtestar, nullptr},
    {10, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {11, toRemessaCancelarInstrucaoProtesto, nullptr},
};

} // namespace

const Occurrences::Table kMovimentos(kMovimentosRows);
// Each Rows is only a view of its table above. The tables have static storage, so the views stay
// valid for the life of the program and own nothing.
const Rows kCepEmDuasPartes(kCepEmDuasPartesRows);
const Rows kSemSacadorAvalista(kSemSacadorAvalistaRows);
const Rows kMensagensNoSegmentoR(kMensagensNoSegmentoRRows);
const Rows kArquivoHeader(kArquivoHeaderRows);
const Rows kLoteHeader(kLoteHeaderRows);
const Rows kSegmentoP(kSegmentoPRows);
const Rows kSegmentoQ(kSegmentoQRows);
const Rows kSegmentoR(kSegmentoRRows);
const Rows kSegmentoS(kSegmentoSRows);
const Rows kLoteTrailer(kLoteTrailerRows);
const Rows kArquivoTrailer(kArquivoTrailerRows);

QString fisicaOuJuridica(TTucaPessoa pessoa)
{
    return pessoa == TTucaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2");
}

QString juridicaOuFisica(TTucaPessoa pessoa)
{
    return pessoa == TTucaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1");
}

QString emissaoDistribuicao(TTucaResponEmissao r)
{
    switch (r) {
    case TTucaResponEmissao::tbCliEmite: return QStringLiteral("22");
    case TTucaResponEmissao::tbBancoEmite: return QStringLiteral("11");
    case TTucaResponEmissao::tbBancoReemite: return QStringLiteral("41");
    case TTucaResponEmissao::tbBancoNaoReemite: return QStringLiteral("52");
    }
    // The switch has no default, which lets a compiler warn when an enumerator is added without a
    // case. A value outside the enum ends here and is treated as issued by the payee.
    return QStringLiteral("22");
}

QString ambiente(bool homologacao)
{
    return homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO");
}

QString aceite(const TTucaTitulo &t)
{
    return t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
}

QString codigoMulta(const TTucaTitulo &t)
{
    // The percentage is tested first, so MultaValorFixo on its own does not make a fine. The date
    // and value rows of segment R use the same test; changing one without the others would send a
    // code that disagrees with its amount.
    if (t.PercentualMulta() <= 0)
        return QStringLiteral("0");
    return t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2");
}

QString percentualMulta(const TTucaTitulo &t)
{
    // Scales and rounds as the fine row of segment R does, but gives text, and empty text rather
    // than zero when there is no fine.
    return t.PercentualMulta() > 0 ? QString::number(roundHalfEven(t.PercentualMulta() * 100.0))
                                 : QString();
}

QString centsIfAny(Currency valor)
{
    // A negative amount is treated like zero and gives empty text, so no sign can reach a numeric
    // field.
    return valor > Currency() ? cents(valor) : QString();
}

QString especieFebraban(const QString &especieDoc)
{
    // The place in this list is the code, counted from 1, so the order must not change and a new
    // kind can only go at the end. "DMI" is third and gives "03".
    static const char *const kEspecies[] = {"CH",  "DM",  "DMI", "DS", "DSI", "DR",  "LC",
                                            "NCC", "NCE", "NCI", "NCR", "NP", "NPR", "TM",
                                            "TS",  "NS",  "RC",  "FAT", "ND", "AP",  "ME",
                                            "PC",  "NF",  "DD",  "CPR"};
    // A kind in ASCII (every kind the table knows) is put in capitals where it lies; any
    // other text takes the full rule of capitals.
    const bool ascii = especieDoc.size() <= 3
                       && std::all_of(especieDoc.begin(), especieDoc.end(),
                                      [](QChar c) { return c.unicode() - 1u < 0x7Fu; });
    // Room for three characters and the closing zero, which the limit of three in the test above
    // guarantees. That test also turns down a null character, as subtracting 1 from it wraps to a
    // huge number; strcmp would otherwise stop early and match a shorter kind.
    char upper[4] = {};
    if (ascii) {
        for (qsizetype i = 0; i < especieDoc.size(); ++i) {
            const char c = char(especieDoc.at(i).unicode());
            upper[i] = c >= 'a' && c <= 'z' ? char(c - 32) : c;
        }
    }
    // Only the slower path needs this string; for ASCII the comparison below uses the small buffer
    // and makes no QString at all.
    const QString e = ascii ? QString() : especieDoc.toUpper();
    for (size_t i = 0; i < std::size(kEspecies); ++i) {
        if (ascii ? std::strcmp(upper, kEspecies[i]) == 0 : e == QLatin1String(kEspecies[i]))
            return twoDigitText(int64_t(i + 1));
    }
    // An empty kind also ends here: it passes the ASCII test but equals no entry in the list.
    return twoDigitText(99);
}

} // namespace Cnab240
