//! The Visual Studio C++ tools, found as Rust users expect them to be: from any terminal, not
//! only from a developer prompt. A developer prompt's `cl.exe` first; else the newest
//! installation that `vswhere.exe` lists with the C++ tools (the Build Tools count), with the
//! Universal C runtime's headers from the Windows SDK that `reg` names, its `cl.exe` and
//! `lib.exe` run with the `INCLUDE` and `PATH` a developer prompt would give them. Folder names
//! are matched without regard to case, as Windows matches them: releases differ (`HostX64`,
//! `Hostx64`).

use crate::toolchain::{identify, Found, Platform, Tool};
use crate::{cat, position, rerun_var};
use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, Stdio};

pub fn find(platform: &Platform) -> Option<Found> {
    let arch = match platform.arch {
        "x86_64" => "x64",
        "x86" => "x86",
        "aarch64" => "arm64",
        _ => return None,
    };
    // A developer prompt set up for another machine's code is passed over.
    let prompt = rerun_var("VCINSTALLDIR").is_some();
    let prompt_arch = rerun_var("VSCMD_ARG_TGT_ARCH").unwrap_or_default();
    if prompt && (prompt_arch.is_empty() || prompt_arch.to_ascii_lowercase() == arch) {
        let cl = Tool::named("cl.exe", "CXX");
        if identify(&cl).is_some() {
            return Some((cl, None));
        }
    }
    discover(arch)
}

fn discover(arch: &str) -> Option<Found> {
    let component = if arch == "arm64" {
        "Microsoft.VisualStudio.Component.VC.Tools.ARM64"
    } else {
        "Microsoft.VisualStudio.Component.VC.Tools.x86.x64"
    };
    let program_files = rerun_var("ProgramFiles(x86)").or_else(|| rerun_var("ProgramFiles"))?;
    let vswhere = Path::new(&program_files)
        .join("Microsoft Visual Studio")
        .join("Installer")
        .join("vswhere.exe");
    // Every installation, not only `-latest`: the newest one whose C++ tools are complete wins.
    let listed = Command::new(&vswhere)
        .args([
            "-products",
            "*",
            "-requires",
            component,
            "-format",
            "text",
            "-nologo",
        ])
        .stderr(Stdio::null())
        .output()
        .ok()?;
    println!("cargo:rerun-if-changed={}", vswhere.display());
    let mut installations: Vec<(String, String)> = Vec::new();
    for line in String::from_utf8_lossy(&listed.stdout).lines() {
        let Some((key, value)) = line.split_once(':') else {
            continue;
        };
        let last = installations.last_mut();
        match (key.trim(), last) {
            ("instanceId", _) => installations.push((String::new(), String::new())),
            ("installationVersion", Some(last)) => last.0 = value.trim().to_string(),
            ("installationPath", Some(last)) => last.1 = value.trim().to_string(),
            _ => {}
        }
    }
    if installations.is_empty() {
        return None;
    }

    let ucrt = ucrt_include()?;
    let machine = rerun_var("PROCESSOR_ARCHITEW6432")
        .or_else(|| rerun_var("PROCESSOR_ARCHITECTURE"))
        .unwrap_or_default();
    // Tools that run natively first; an arm64 machine runs x64 and x86 tools too, an x64 one
    // x86 tools.
    let hosts: &[&str] = match machine.to_ascii_uppercase().as_str() {
        "ARM64" => &["arm64", "x64", "x86"],
        "X86" => &["x86"],
        _ => &["x64", "x86"],
    };
    let mut newest: Option<(Vec<u64>, Found)> = None;
    for (version, path) in &installations {
        let version = version_key(version);
        if newer(&newest, &version) {
            continue;
        }
        if let Some(tools) = tools_in(Path::new(path), arch, hosts, &ucrt) {
            newest = Some((version, tools));
        }
    }
    newest.map(|(_, tools)| tools)
}

/// `cl.exe` and `lib.exe` of one installation, for code of `arch`, from the first of `hosts`
/// that has them: `VC\Tools\MSVC\<version>\bin\Host<host>\<arch>`, the version being the
/// installation's default toolset.
fn tools_in(root: &Path, arch: &str, hosts: &[&str], ucrt: &str) -> Option<Found> {
    let default = walk(
        root,
        &[
            "VC",
            "Auxiliary",
            "Build",
            "Microsoft.VCToolsVersion.default.txt",
        ],
    )?;
    let version = fs::read_to_string(&default).ok()?;
    println!("cargo:rerun-if-changed={}", default.display());
    let version = version.trim_start_matches('\u{feff}').trim();
    let msvc = walk(root, &["VC", "Tools", "MSVC", version])?;
    let include = child(&msvc, "include")?;
    for host in hosts {
        let host_folder = format!("Host{host}");
        let Some(bin) = walk(&msvc, &["bin", &host_folder, arch]) else {
            continue;
        };
        let (Some(cl), Some(lib)) = (child(&bin, "cl.exe"), child(&bin, "lib.exe")) else {
            continue;
        };
        // The tools load DLLs of their own machine's folder (mspdb*.dll) when they make code
        // for another machine.
        let mut path = bin.display().to_string();
        if let Some(native) = walk(&msvc, &["bin", &host_folder, host]).filter(|n| *n != bin) {
            path = format!("{path};{}", native.display());
        }
        if let Ok(inherited) = env::var("PATH") {
            path = format!("{path};{inherited}");
        }
        let include = format!("{};{ucrt}", include.display());
        let (include, path) = (cat(&[&include]), cat(&[&path]));
        let mut cl = Tool::named(cat(&[&cl.display().to_string()]), "CXX");
        let mut lib = Tool::named(cat(&[&lib.display().to_string()]), "AR");
        (cl.include, cl.path) = (include, path);
        (lib.include, lib.path) = (include, path);
        return Some((cl, Some(lib)));
    }
    None
}

/// The Universal C runtime's headers of the newest Windows 10 or 11 SDK:
/// `<KitsRoot10>\Include\<version>\ucrt`.
fn ucrt_include() -> Option<String> {
    let key = r"HKLM\SOFTWARE\Microsoft\Windows Kits\Installed Roots";
    let output = Command::new("reg")
        .args(["query", key, "/v", "KitsRoot10", "/reg:32"])
        .stderr(Stdio::null())
        .output()
        .ok()?;
    // `    KitsRoot10    REG_SZ    C:\Program Files (x86)\Windows Kits\10\`
    let text = String::from_utf8_lossy(&output.stdout);
    let at = position(&text, "REG_SZ")?;
    let root = text[at + "REG_SZ".len()..].lines().next()?.trim();
    let include = child(Path::new(root.trim_end_matches(['\\', '/'])), "Include")?;
    let mut newest: Option<(Vec<u64>, PathBuf)> = None;
    for entry in fs::read_dir(include).ok()? {
        let path = entry.ok()?.path();
        let name = path.file_name()?.to_string_lossy().into_owned();
        let version = version_key(&name);
        if !name.starts_with("10.") || newer(&newest, &version) {
            continue;
        }
        if let Some(ucrt) = child(&path, "ucrt") {
            newest = Some((version, ucrt));
        }
    }
    newest.map(|(_, ucrt)| ucrt.display().to_string())
}

/// Whether what was found is at least as new as `version`.
fn newer<T>(found: &Option<(Vec<u64>, T)>, version: &[u64]) -> bool {
    match found {
        Some((found, _)) => found.as_slice() >= version,
        None => false,
    }
}

/// `16.11.34601.136` as numbers, so that 10 comes after 9.
fn version_key(version: &str) -> Vec<u64> {
    let mut key = Vec::new();
    for part in version.trim().split('.') {
        let mut number = 0;
        for digit in part.bytes().filter(u8::is_ascii_digit) {
            number = number * 10 + u64::from(digit - b'0');
        }
        key.push(number);
    }
    key
}

fn walk(root: &Path, names: &[&str]) -> Option<PathBuf> {
    let mut path = root.to_path_buf();
    for name in names {
        path = child(&path, name)?;
    }
    Some(path)
}

/// The entry of `dir` called `name`, in whatever case it is written.
fn child(dir: &Path, name: &str) -> Option<PathBuf> {
    for entry in fs::read_dir(dir).ok()?.flatten() {
        if entry.file_name().to_string_lossy().to_ascii_lowercase() == name.to_ascii_lowercase() {
            return Some(entry.path());
        }
    }
    None
}
