/*
 * Builds the closing CNAB 400 record from a three-field table that covers all 400 positions, and
 * appends it to the remittance.
 */
#include "collection/banks/PlainTrailer400.h"

#include "collection/Cnab.h"

namespace {

struct PlainTrailerSequence
{
    int sequencia;
};

const Cnab::Field<PlainTrailerSequence> kPlainTrailer400[] = {
    {1, 1, Cnab::Lit, "9"},
    {2, 393, Cnab::A},
    {395, 6, Cnab::N, "Sequencial",
     {}, [](const PlainTrailerSequence &s) -> int64_t { return s.sequencia; }},
};

} // namespace

void PlainTrailer400::GerarRegistroTrailler400(QStringList &aRemessa)
{
    // Taken before the append: after ten records the trailer is number 11, so it must come last.
    const PlainTrailerSequence s{int(aRemessa.size()) + 1};
    aRemessa << Cnab::buildRecord<PlainTrailerSequence>(kPlainTrailer400, s, 400,
                                                        QStringLiteral("registro trailer"));
}
