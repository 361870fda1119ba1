//! The machine an object was made for, read from its header, against the one the proc macro
//! runs on. A compiler's own account of its target cannot be trusted for this (`g++ -m32
//! -dumpmachine` still says x86_64, and every family spells triples its own way); what it made
//! can. A cross compiler in `CXX` would otherwise build a library that rustc cannot load, and
//! the user would see only "can't find crate for `plome_derive`".

use crate::toolchain::Toolchain;
use crate::{cat, display, fail};
use std::fs;

/// Each architecture's number in ELF's `e_machine`, COFF's `Machine` and Mach-O's `cputype`
/// (0 where the format has none).
const MACHINES: [(&str, u32, u32, u32); 11] = [
    ("x86_64", 62, 0x8664, 0x0100_0007),
    ("x86", 3, 0x14c, 7),
    ("aarch64", 183, 0xaa64, 0x0100_000c),
    ("arm", 40, 0x1c4, 12),
    ("riscv64", 243, 0x5064, 0),
    ("riscv32", 243, 0x5032, 0),
    ("powerpc64", 21, 0, 0x0100_0012),
    ("powerpc", 20, 0, 18),
    ("s390x", 22, 0, 0),
    ("mips64", 8, 0, 0),
    ("loongarch64", 258, 0x6264, 0),
];

/// An object's format, machine number, word size where the format states it, and byte order.
struct Header {
    format: &'static str,
    machine: u32,
    bits: &'static str,
    big_endian: bool,
}

/// Fails the build when `object` was made for another machine than the one built for. An
/// object in a form this does not read (LLVM bitcode from `-flto`, a universal Mach-O) is
/// left for the linker to judge. Returns the name GNU's binary tools give the generic form of
/// the object's format when it is ELF (`elf64-little`), else empty.
pub fn check(tools: &Toolchain, object: &str) -> &'static str {
    // The whole object is read (a few hundred kilobytes): an open `File` would bring its drop
    // code into the script's compile.
    let Ok(contents) = fs::read(object) else {
        return "";
    };
    let Some(made) = parse(&contents) else {
        return "";
    };
    let mut elf = "";
    if made.format == "ELF" {
        let order = if made.big_endian { "-big" } else { "-little" };
        elf = cat(&["elf", made.bits, order]);
    }
    let platform = &tools.platform;
    let format_wanted = match platform.os {
        "windows" | "uefi" => "COFF",
        "macos" | "ios" | "tvos" | "watchos" | "visionos" => "Mach-O",
        _ => "ELF",
    };
    let mut wanted = None;
    let mut name = None;
    for entry in &MACHINES {
        if entry.0 == platform.arch {
            wanted = Some(number(entry, made.format));
        }
        if name.is_none() && number(entry, made.format) == made.machine {
            name = Some(entry.0);
        }
    }
    let Some(wanted) = wanted else {
        return elf;
    };
    if made.format == format_wanted
        && made.machine == wanted
        && (made.bits.is_empty() || made.bits == platform.pointer_width)
        && made.big_endian == platform.big_endian
    {
        return elf;
    }
    let name = match name {
        Some(name) => name,
        None => hex(made.machine),
    };
    let bits = if made.bits.is_empty() { "" } else { "-bit " };
    let made = cat(&[made.bits, bits, name, " (", made.format, ")"]);
    fail(tools.wrong_machine(made));
}

/// `machine 0x3e`, through the formatting that the script's other values take already.
fn hex(number: u32) -> &'static str {
    cat(&["machine ", display(&format_args!("{number:#x}"))])
}

/// An architecture's number in `format`.
fn number(entry: &(&str, u32, u32, u32), format: &str) -> u32 {
    match format {
        "ELF" => entry.1,
        "COFF" => entry.2,
        _ => entry.3,
    }
}

fn parse(header: &[u8]) -> Option<Header> {
    if header.len() >= 20 && header.starts_with(b"\x7fELF") {
        let big_endian = header[5] == 2;
        let machine = if big_endian {
            u32::from(header[18]) << 8 | u32::from(header[19])
        } else {
            u16_le(header, 18)
        };
        let bits = if header[4] == 2 { "64" } else { "32" };
        return Some(Header {
            format: "ELF",
            machine,
            bits,
            big_endian,
        });
    }
    if header.len() >= 8 && matches!(header[..4], [0xce | 0xcf, 0xfa, 0xed, 0xfe]) {
        let machine = u16_le(header, 4) | u16_le(header, 6) << 16;
        return Some(Header {
            format: "Mach-O",
            machine,
            bits: "",
            big_endian: false,
        });
    }
    // A COFF object has no signature: its first field is the machine. The big-object and
    // link-time-code-generation forms put 0, 0xffff first and the machine at 6.
    if header.len() >= 8 {
        let machine = if u16_le(header, 0) == 0 && u16_le(header, 2) == 0xffff {
            u16_le(header, 6)
        } else {
            u16_le(header, 0)
        };
        for entry in &MACHINES {
            if entry.2 == machine && machine != 0 {
                return Some(Header {
                    format: "COFF",
                    machine,
                    bits: "",
                    big_endian: false,
                });
            }
        }
    }
    None
}

fn u16_le(header: &[u8], at: usize) -> u32 {
    u32::from(header[at]) | u32::from(header[at + 1]) << 8
}
