// Fuzz entry of the M73 parameter-group reader: the input as an M73 numor file.
//
// Damage table: the M73 parameter groups, read by the same block readers
//   table: numor_r7m_reader
#include "fuzz/numor_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pt = halvane::patterns;
    pt::Numor_Type n;
    pt::Read_M73_Numor_Groups(bremtok_fuzz::Input_File(data, size, ".num") + ".num", n);
    for (const pt::Real_Group_Type* g : {&n.Optics_And_Reactor, &n.Monochromator_Motors, &n.Diffractometer_Motors,
                                         &n.Detector_And_DAS, &n.DAQ_Parameters, &n.Sample_Status})
        bremtok_fuzz::Check(g->Names.size() == g->Values.size() && g->Values.size() == static_cast<std::size_t>(g->N),
                            "a group of unequal lists");
    bremtok_fuzz::Check(n.Sample_Information.Names.size() == static_cast<std::size_t>(n.Sample_Information.N),
                        "sample items of another count");
    return 0;
}
