//! A stand-in for a derive written on the usual stack: it parses the item into a syntax tree,
//! builds the structure view, walks every field type once to see whether it names the lifetime
//! or a type parameter, and quotes an impl of the same shape and size as plome-derive's
//! lifetime-free and automatic forms.

use std::collections::HashSet;

use proc_macro2::TokenStream;
use quote::quote;
use syn::visit::Visit;

synstructure::decl_derive!([Plomeable, attributes(plome)] => plomeable_derive);

/// What one field type names.
struct Usage<'p> {
    lifetime: Option<&'p syn::Ident>,
    type_params: &'p HashSet<syn::Ident>,
    uses_lt: bool,
    uses_type_params: bool,
}

impl<'ast> Visit<'ast> for Usage<'_> {
    fn visit_lifetime(&mut self, lifetime: &'ast syn::Lifetime) {
        self.uses_lt |= Some(&lifetime.ident) == self.lifetime;
    }

    fn visit_type_path(&mut self, path: &'ast syn::TypePath) {
        if path.qself.is_none() {
            if let Some(ident) = path.path.get_ident() {
                self.uses_type_params |= self.type_params.contains(ident);
            }
        }
        syn::visit::visit_type_path(self, path);
    }
}

fn plomeable_derive(structure: synstructure::Structure) -> TokenStream {
    let ast = structure.ast();
    let generics = &ast.generics;
    let lifetime = generics.lifetimes().next().map(|def| &def.lifetime.ident);
    let type_params: HashSet<syn::Ident> = generics.type_params().map(|p| p.ident.clone()).collect();
    let mut usages = Vec::new();
    for variant in structure.variants() {
        for binding in variant.bindings() {
            let mut usage = Usage {
                lifetime,
                type_params: &type_params,
                uses_lt: false,
                uses_type_params: false,
            };
            usage.visit_type(&binding.ast().ty);
            usages.push((usage.uses_lt, usage.uses_type_params));
        }
    }

    let name = &ast.ident;
    let params: Vec<TokenStream> = generics
        .type_params()
        .map(|p| {
            let (ident, bounds) = (&p.ident, &p.bounds);
            if bounds.is_empty() {
                quote!(#ident)
            } else {
                quote!(#ident: #bounds)
            }
        })
        .collect();
    let names: Vec<&syn::Ident> = generics.type_params().map(|p| &p.ident).collect();
    let predicates: Vec<&syn::WherePredicate> = generics
        .where_clause
        .iter()
        .flat_map(|clause| clause.predicates.iter())
        .collect();

    if lifetime.is_none() {
        return quote! {
            unsafe impl<'plome, #(#params),*> plome::Plomeable<'plome> for #name<#(#names),*>
            where Self: Sized, #(#predicates,)* {
                type Output = Self;
                #[inline]
                fn transform(&self) -> &Self::Output { self }
                #[inline]
                fn transform_owned(self) -> Self::Output { self }
                #[inline]
                unsafe fn make(this: Self::Output) -> Self { this }
                #[inline]
                fn transform_mut<F>(&'plome mut self, f: F)
                where F: 'static + for<'_plome> FnOnce(&'_plome mut Self::Output) {
                    f(self)
                }
            }
        };
    }
    quote! {
        unsafe impl<'plome, #(#params),*> plome::Plomeable<'plome> for #name<'static, #(#names),*>
        where #(#names: 'static,)* #(#predicates,)* {
            type Output = #name<'plome, #(#names),*>;
            #[inline]
            fn transform(&'plome self) -> &'plome Self::Output {
                if false { let _: *const &'plome Self::Output = &raw const self; }
                self
            }
            #[inline]
            fn transform_owned(self) -> Self::Output { self }
            #[inline]
            unsafe fn make(from: Self::Output) -> Self {
                ::core::mem::transmute::<Self::Output, Self>(from)
            }
            #[inline]
            fn transform_mut<F>(&'plome mut self, f: F)
            where F: 'static + for<'_plome> FnOnce(&'_plome mut Self::Output) {
                let y = unsafe { &mut *(self as *mut Self as *mut Self::Output) };
                f(y)
            }
        }
    }
}
