// The five header conversions on headers and 1.0 structures taken from the input.
#include "FuzzSupport.h"

#include "core/HeaderConversion.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::unique_ptr<_file_header_info> record(new _file_header_info);
    std::unique_ptr<_file_header_info> out(new _file_header_info);
    std::memset(record.get(), 0, sizeof(_file_header_info));
    fuzzsupport::fill(record->fyk, data, size);
    _ana_info_v1 v1;
    fuzzsupport::fill(v1, data, size);

    anaV2HeaderToOrgHeader(record->fyk, out->fyk);
    anaV1HeaderToOrgHeader(v1, out->fyk);
    anaV1HeaderToAnaV2Header(v1, *out);
    _ana_info_v1 back;
    anaV2HeaderToAnaV1Header(*record, back);
    orgHeaderToAnaHeader(record->fyk, *out);
    // The version texts written must read back as what they claim.
    if (std::memcmp(back.szVersion + 16, "20170821", 8) != 0)
        __builtin_trap();
    return 0;
}
