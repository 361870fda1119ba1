//! Implementations written exactly as `#[derive(Plomeable)]` writes them, in each of its three
//! forms, so that the trait's signatures are known to accept them. Each is followed by a test
//! that uses it.

// The code below is written for the compiler's type check, not for style.
#![allow(clippy::unnecessary_cast, clippy::match_single_binding)]

use plome::Plomeable;

/// An item without a lifetime, with a bounded type parameter and a where clause.
#[derive(Debug, Clone, Copy, PartialEq)]
struct Plain<T: Clone>
where
    T: Copy,
{
    value: T,
}

#[rustfmt::skip]
unsafe impl<'plome, T: Clone> plome::Plomeable<'plome> for Plain<T> where T: 'static, T: Copy, Self: Sized {
    type Output = Self;
    #[inline] fn transform(&self) -> &Self::Output { self }
    #[inline] fn transform_owned(self) -> Self::Output { self }
    #[inline] unsafe fn make(this: Self::Output) -> Self { this }
    #[inline] fn transform_mut<F>(&'plome mut self, f: F) where F: 'static + for<'_plome> FnOnce(&'_plome mut Self::Output) { f(self) }
}

/// An item without a lifetime and without type parameters.
#[derive(Debug, PartialEq)]
struct Unit;

#[rustfmt::skip]
unsafe impl<'plome, > plome::Plomeable<'plome> for Unit<> where Self: Sized {
    type Output = Self;
    #[inline] fn transform(&self) -> &Self::Output { self }
    #[inline] fn transform_owned(self) -> Self::Output { self }
    #[inline] unsafe fn make(this: Self::Output) -> Self { this }
    #[inline] fn transform_mut<F>(&'plome mut self, f: F) where F: 'static + for<'_plome> FnOnce(&'_plome mut Self::Output) { f(self) }
}

/// An item with one lifetime, proven covariant by the compiler's subtyping.
#[derive(Debug, PartialEq)]
struct Named<'a, T> {
    name: &'a str,
    items: Vec<T>,
}

#[rustfmt::skip]
unsafe impl<'plome, T> plome::Plomeable<'plome> for Named<'static, T> where T: 'static, {
    type Output = Named<'plome, T>;
    #[inline] fn transform(&'plome self) -> &'plome Self::Output { if false { let _: *const &'plome Self::Output = &raw const self; } self }
    #[inline] fn transform_owned(self) -> Self::Output { self }
    #[inline] unsafe fn make(from: Self::Output) -> Self { ::core::mem::transmute::<Self::Output, Self>(from) }
    #[inline] fn transform_mut<F>(&'plome mut self, f: F) where F: 'static + for<'_plome> FnOnce(&'_plome mut Self::Output) { let y = unsafe { &mut *(self as *mut Self as *mut Self::Output) }; f(y) }
}

/// An item with one lifetime and no type parameters: an empty where clause.
#[derive(Debug, PartialEq)]
struct Label<'a>(&'a str);

#[rustfmt::skip]
unsafe impl<'plome, > plome::Plomeable<'plome> for Label<'static, > where {
    type Output = Label<'plome, >;
    #[inline] fn transform(&'plome self) -> &'plome Self::Output { if false { let _: *const &'plome Self::Output = &raw const self; } self }
    #[inline] fn transform_owned(self) -> Self::Output { self }
    #[inline] unsafe fn make(from: Self::Output) -> Self { ::core::mem::transmute::<Self::Output, Self>(from) }
    #[inline] fn transform_mut<F>(&'plome mut self, f: F) where F: 'static + for<'_plome> FnOnce(&'_plome mut Self::Output) { let y = unsafe { &mut *(self as *mut Self as *mut Self::Output) }; f(y) }
}

/// An item with one lifetime whose fields are checked one by one: a field naming the lifetime
/// must implement the trait with exactly its own type at the shorter lifetime as output, any
/// other field must be `'static`.
#[derive(Debug, PartialEq)]
struct Checked<'a, T> {
    name: &'a str,
    items: Vec<T>,
    count: u32,
    map: Named<'a, T>,
}

#[rustfmt::skip]
unsafe impl<'plome, T> plome::Plomeable<'plome> for Checked<'static, T> where T: 'static, Vec<T>: 'static, Named<'static, T>: plome::Plomeable<'plome, Output = Named<'plome, T>>, {
    type Output = Checked<'plome, T>;
    #[inline] fn transform(&'plome self) -> &'plome Self::Output {
        if false { #[allow(dead_code)] fn __plome_derive_require_plomeable<'plome: 'plome, T: plome::Plomeable<'plome, Output = O>, O,>(_t: *const &'plome T) {} match self { Checked { name: __binding_0, items: __binding_1, count: __binding_2, map: __binding_3, } => { __plome_derive_require_plomeable::<'plome, &'static str, &'plome str>(&raw const __binding_0); __plome_derive_require_plomeable::<'plome, Named<'static, T>, Named<'plome, T>>(&raw const __binding_3); } } }
        let output = unsafe { ::core::mem::transmute::<&'plome Self, &'plome Self::Output>(self) };
        if false { #[allow(dead_code)] fn __plome_derive_require_static<'plome: 'plome, T: 'static,>(_t: *const &'plome T) {} match output { Checked { name: __binding_0, items: __binding_1, count: __binding_2, map: __binding_3, } => { __plome_derive_require_static::<'plome, Vec<T>>(&raw const __binding_1); __plome_derive_require_static::<'plome, u32>(&raw const __binding_2); } } }
        output
    }
    #[inline] fn transform_owned(self) -> Self::Output { unsafe { ::core::mem::transmute::<Self, Self::Output>(self) } }
    #[inline] unsafe fn make(from: Self::Output) -> Self { unsafe { ::core::mem::transmute::<Self::Output, Self>(from) } }
    #[inline] fn transform_mut<F>(&'plome mut self, f: F) where F: 'static + for<'_plome> FnOnce(&'_plome mut Self::Output) { let y = unsafe { &mut *(self as *mut Self as *mut Self::Output) }; f(y) }
}

/// An enum checked field by field: tuple, named and unit variants.
#[derive(Debug, PartialEq)]
enum Token<'a> {
    Word(&'a str),
    Flag { set: bool },
    End,
}

#[rustfmt::skip]
unsafe impl<'plome, > plome::Plomeable<'plome> for Token<'static, > where {
    type Output = Token<'plome, >;
    #[inline] fn transform(&'plome self) -> &'plome Self::Output {
        if false { #[allow(dead_code)] fn __plome_derive_require_plomeable<'plome: 'plome, T: plome::Plomeable<'plome, Output = O>, O,>(_t: *const &'plome T) {} match self { Token::Word(__binding_0,) => { __plome_derive_require_plomeable::<'plome, &'static str, &'plome str>(&raw const __binding_0); } Token::Flag { set: __binding_0, } => {} Token::End => {} } }
        let output = unsafe { ::core::mem::transmute::<&'plome Self, &'plome Self::Output>(self) };
        if false { #[allow(dead_code)] fn __plome_derive_require_static<'plome: 'plome, T: 'static,>(_t: *const &'plome T) {} match output { Token::Word(__binding_0,) => {} Token::Flag { set: __binding_0, } => { __plome_derive_require_static::<'plome, bool>(&raw const __binding_0); } Token::End => {} } }
        output
    }
    #[inline] fn transform_owned(self) -> Self::Output { unsafe { ::core::mem::transmute::<Self, Self::Output>(self) } }
    #[inline] unsafe fn make(from: Self::Output) -> Self { unsafe { ::core::mem::transmute::<Self::Output, Self>(from) } }
    #[inline] fn transform_mut<F>(&'plome mut self, f: F) where F: 'static + for<'_plome> FnOnce(&'_plome mut Self::Output) { let y = unsafe { &mut *(self as *mut Self as *mut Self::Output) }; f(y) }
}

#[test]
fn lifetime_free_items_convert_to_themselves() {
    let mut plain = Plain { value: 7u8 };
    assert!(core::ptr::eq(plain.transform(), &plain));
    assert_eq!(plain.transform_owned(), Plain { value: 7 });
    assert_eq!(unsafe { Plain::make(plain) }, plain);
    plain.transform_mut(|plain| plain.value += 1);
    assert_eq!(plain.value, 8);

    let mut unit = Unit;
    unit.transform_mut(|unit| *unit = Unit);
    assert_eq!(unsafe { Unit::make(Unit.transform_owned()) }, Unit);
}

#[test]
fn items_with_a_lifetime_shorten_it_and_get_it_back() {
    let text = String::from("alpha beta");
    let named: Named<'_, u8> = Named {
        name: &text[..5],
        items: vec![1, 2],
    };
    let mut stored: Named<'static, u8> = unsafe { Named::make(named) };
    assert_eq!(stored.transform().name, "alpha");
    stored.transform_mut(|named| {
        named.items.push(3);
        named.name = &named.name[1..];
    });
    let back: Named<'_, u8> = stored.transform_owned();
    assert_eq!(
        back,
        Named {
            name: "lpha",
            items: vec![1, 2, 3]
        }
    );

    let label: Label<'static> = unsafe { Label::make(Label(&text[6..])) };
    assert_eq!(label.transform(), &Label("beta"));
}

#[test]
fn items_checked_field_by_field_shorten_their_lifetime() {
    let text = String::from("gamma delta");
    let checked = Checked {
        name: &text[..5],
        items: vec!['x'],
        count: 2,
        map: Named {
            name: &text[6..],
            items: vec!['y'],
        },
    };
    let mut stored: Checked<'static, char> = unsafe { Checked::make(checked) };
    assert_eq!(stored.transform().map.name, "delta");
    stored.transform_mut(|checked| {
        core::mem::swap(&mut checked.name, &mut checked.map.name);
        checked.count += 1;
    });
    let back = stored.transform_owned();
    assert_eq!(
        (back.name, back.map.name, back.count),
        ("delta", "gamma", 3)
    );

    let tokens: Vec<Token<'_>> = vec![
        Token::Word(&text[..1]),
        Token::Flag { set: true },
        Token::End,
    ];
    let stored: Vec<Token<'static>> = unsafe { Vec::make(tokens) };
    assert_eq!(
        stored.transform(),
        &[Token::Word("g"), Token::Flag { set: true }, Token::End]
    );
}
