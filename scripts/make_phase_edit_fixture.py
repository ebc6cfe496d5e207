#!/usr/bin/env python3
"""Reference moves of a phase deletion and a phase copy over index-filled tables (numpy).

Each table is filled with the column-major position of each element; the moves are numpy slice
assignments along the slot index, typed here from the tables of the phase items (shapes in the
job model's own index order, the slot index named by its position). Five phases with Nat =
(2, 3, 1, 2, 4): deleting phase 2 takes slots 3..5 to 2..4 and atoms 6..830 to 3..827; copying
phase 2 takes its slot to 6 and atoms 3..820 to 13..830. Writes one line per table:
name, digest after the deletion, digest after the copy (digest: sum of (position + 1) * value
modulo 2**64). Usage: /usr/bin/python3 scripts/make_phase_edit_fixture.py > tests/engine/fixtures/phase_edit_moves.txt
"""
import numpy as np

NPHT, NATS, NPATT, N_EQ, NCONST, MPAR = 16, 830, 80, 384, 500, 1800
NAT = [2, 3, 1, 2, 4]
NPH, N = 5, 2
S0, S1 = sum(NAT[:N - 1]), sum(NAT[:N])
T = sum(NAT)

# name, shape (first index first), slot kind ('h' phase, 'a' atom), slot index (1-based)
ITEMS = [
    ("Phases.Dis", (NPHT,), "h", 1),
    ("Phases.Symm_Factor", (NPHT,), "h", 1),
    ("Phases.K_Not_Equivalent", (NPHT,), "h", 1),
    ("Phases.Multicell_Matrix", (3, 3, NPHT), "h", 3),
    ("Phases.Multicell_Origin", (3, NPHT), "h", 2),
    ("Phases.Sym_Rot_Index", (NPHT, N_EQ), "h", 1),
    ("Phases.Time_Rev", (NPHT, N_EQ + 1), "h", 1),
    ("Phases.Mag_Rot_Index", (NPHT, 8, N_EQ), "h", 1),
    ("Phases.Sym_Trans", (NPHT, N_EQ, 3), "h", 1),
    ("Phases.Mag_Phase", (NPHT, 8, N_EQ), "h", 1),
    ("Phases.Bas_Imag_Flag", (12, NPHT), "h", 2),
    ("Atoms.Mod_Vector_Used", (NPHT, N_EQ + 1), "h", 1),
    ("Phases.Kvec", (NPHT, N_EQ, 3), "h", 1),
    ("Phases.Ph_Shift", (NPHT, NPATT), "h", 1),
    ("Phase_Params.PO_Direction", (4, 5, NPHT, NPATT), "h", 3),
    ("Reflections.Nref_Xtal", (NPHT, NPATT), "h", 1),
    ("Xtal.Phase_Lambda", (NPHT, NPATT), "h", 1),
    ("Phase_Params.Cell_Pattern", (6, NPHT, NPATT), "h", 2),
    ("Bragg_Statistics.R_Bragg", (NPATT, NPHT), "h", 2),
    ("Xtal.Phase_UB", (3, 3, NPHT), "h", 3),
    ("Phase_Params.Shift_Condition", (5, 10, NPHT), "h", 3),
    ("Phase_Params.Size_Condition_Real", (5, 10, NPHT), "h", 3),
    ("Phases.Cation_Names", (16, NPHT), "h", 2),
    ("Phases.Dis_Labels", (2, NPHT, NCONST), "h", 2),
    ("Phases.Dis_Trans", (3, NPHT, NCONST), "h", 2),
    ("Phases.Ang_Trans", (3, 2, NPHT, NCONST), "h", 3),
    ("Phases.Mom_Label", (NPHT, NCONST), "h", 1),
    ("Phase_Params.Phase_Par", (NPHT, MPAR, NPATT), "h", 1),
    ("Phase_Params.Phase_Par_Number", (NPHT, MPAR, NPATT), "h", 1),
    ("Phases.Phase_Commands", (20, NPHT), "h", 2),
    ("Phases.Mag_Group_Lines", (NPHT, 7680), "h", 1),
    ("Phases.Phase_Name", (NPHT,), "h", 1),
    ("Phase_Params.Furth_Label", (MPAR - 97, NPHT), "h", 2),
    ("Phases.Moment_Components", (3, NATS, NPHT), "h", 3),
    ("Atoms.Amp_Select", (NATS, NPHT), "h", 2),
    ("Phases.Hkl_File", (NPHT, NPATT), "h", 1),
    ("Atoms.Mag", (NATS,), "a", 1),
    ("Atoms.Dep", (NATS, 6), "a", 1),
    ("Atoms.Atom_Par", (NATS, 64), "a", 1),
    ("Atoms.Angle_Read_In_Radians", (NATS, 64), "a", 1),
    ("Scattering.Atom_Species", (NATS, NPATT), "a", 1),
    ("Atoms.Atom", (NATS,), "a", 1),
    ("Atoms.Atom_Comment", (NATS,), "a", 1),
    ("Atoms.Cov_Radius", (NATS,), "a", 1),
]


def along(a, axis, lo, hi):
    """Slice of 0-based slots lo..hi-1 along axis."""
    idx = [slice(None)] * a.ndim
    idx[axis] = slice(lo, hi)
    return tuple(idx)


def digest(a):
    flat = a.reshape(-1, order="F").astype(np.uint64)
    pos = np.arange(1, flat.size + 1, dtype=np.uint64)
    return int(np.sum(pos * flat, dtype=np.uint64))


def moved(shape, kind, dim, copy):
    a = np.arange(int(np.prod(shape)), dtype=np.int64).reshape(shape, order="F")
    ax = dim - 1
    if kind == "h":
        if copy:
            a[along(a, ax, NPH, NPH + 1)] = a[along(a, ax, N - 1, N)].copy()
        else:
            a[along(a, ax, N - 1, NPH - 1)] = a[along(a, ax, N, NPH)].copy()
    else:
        if copy:
            a[along(a, ax, T, NATS)] = a[along(a, ax, S0, S0 + NATS - T)].copy()
        else:
            a[along(a, ax, S0, NATS - (S1 - S0))] = a[along(a, ax, S1, NATS)].copy()
    return a


print("# table  digest-after-deleting-phase-2  digest-after-copying-phase-2 (scripts/make_phase_edit_fixture.py, numpy)")
for name, shape, kind, dim in ITEMS:
    print(name, digest(moved(shape, kind, dim, False)), digest(moved(shape, kind, dim, True)))
