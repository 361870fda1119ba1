//! A derive that does none of the work: it finds the item's name and parses the text of the
//! answer plome-derive gives that item. What it costs is the call and the compiler's handling
//! of output of that size.

use proc_macro::{TokenStream, TokenTree};

/// `OUTPUTS`: (item name, expansion as Rust source), sorted by name.
mod outputs;

#[proc_macro_derive(Plomeable, attributes(plome))]
pub fn plomeable_derive(input: TokenStream) -> TokenStream {
    let name = item_name(input);
    match outputs::OUTPUTS.binary_search_by(|(item, _)| item.cmp(&name.as_str())) {
        Ok(i) => outputs::OUTPUTS[i].1.parse().expect("the recorded expansion lexes"),
        Err(_) => panic!("no recorded expansion for `{name}`"),
    }
}

/// The identifier after `struct`, `enum` or `union` at the top level.
fn item_name(input: TokenStream) -> String {
    let mut after_keyword = false;
    for tree in input {
        if let TokenTree::Ident(ident) = tree {
            let text = ident.to_string();
            if after_keyword {
                return text;
            }
            after_keyword = matches!(text.as_str(), "struct" | "enum" | "union");
        }
    }
    panic!("the item has no name")
}
