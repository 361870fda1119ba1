//! The implementations for standard types: their outputs, and round trips through all four
//! methods with values that borrow from a local buffer.

use std::any::Any;
use std::borrow::Cow;
use std::cell::{Cell, RefCell};
use std::cmp::{Ordering, Reverse};
use std::collections::{BTreeMap, BTreeSet, BinaryHeap, HashMap, HashSet, VecDeque};
use std::error::Error;
use std::fmt::Debug;
use std::marker::PhantomData;
use std::num::NonZeroU16;
use std::ops::{Bound, Range, RangeFull, RangeInclusive, RangeTo};
use std::rc::Rc;
use std::sync::Arc;
use std::time::Duration;

use plome::Plomeable;

type Hasher = std::hash::BuildHasherDefault<std::hash::DefaultHasher>;

/// Compiles only when `T` implements the trait at `'a` with `O` as its output.
fn output_is<'a, T: Plomeable<'a, Output = O>, O>() {}

#[test]
fn outputs_shorten_the_lifetime_and_keep_everything_else() {
    // `'a` is the lifetime of a local, shorter than `'static`.
    fn at<'a>(_local: &'a str) {
        output_is::<'a, u32, u32>();
        output_is::<'a, (), ()>();
        output_is::<'a, String, String>();
        output_is::<'a, Box<str>, Box<str>>();
        output_is::<'a, &'static str, &'a str>();
        output_is::<'a, &'static [u8], &'a [u8]>();
        // The referent is kept as it is: only the outer reference is shortened.
        output_is::<'a, &'static &'static str, &'a &'static str>();
        output_is::<'a, &'static Cell<&'static str>, &'a Cell<&'static str>>();
        output_is::<'a, Cow<'static, str>, Cow<'a, str>>();
        output_is::<'a, Cow<'static, [&'static str]>, Cow<'a, [&'static str]>>();
        output_is::<'a, Option<&'static str>, Option<&'a str>>();
        output_is::<'a, Result<&'static str, u8>, Result<&'a str, u8>>();
        output_is::<'a, Vec<Vec<&'static str>>, Vec<Vec<&'a str>>>();
        output_is::<'a, Box<&'static str>, Box<&'a str>>();
        output_is::<'a, Box<[&'static str]>, Box<[&'a str]>>();
        output_is::<'a, [&'static str; 3], [&'a str; 3]>();
        output_is::<'a, PhantomData<&'static str>, PhantomData<&'a str>>();
        output_is::<'a, (&'static str,), (&'a str,)>();
        output_is::<'a, (u8, &'static str, Cow<'static, str>), (u8, &'a str, Cow<'a, str>)>();
        output_is::<'a, VecDeque<&'static str>, VecDeque<&'a str>>();
        output_is::<'a, BinaryHeap<&'static str>, BinaryHeap<&'a str>>();
        output_is::<'a, BTreeSet<&'static str>, BTreeSet<&'a str>>();
        output_is::<'a, BTreeMap<&'static str, u8>, BTreeMap<&'a str, u8>>();
        output_is::<'a, HashMap<&'static str, Vec<&'static str>>, HashMap<&'a str, Vec<&'a str>>>();
        output_is::<'a, HashSet<&'static str>, HashSet<&'a str>>();
        // A map's hasher is kept as it is.
        output_is::<'a, HashMap<&'static str, u8, Hasher>, HashMap<&'a str, u8, Hasher>>();
        output_is::<'a, Rc<&'static str>, Rc<&'a str>>();
        output_is::<'a, Arc<[&'static str]>, Arc<[&'a str]>>();
        output_is::<'a, Rc<str>, Rc<str>>();
        output_is::<'a, Reverse<&'static str>, Reverse<&'a str>>();
        output_is::<'a, Range<&'static str>, Range<&'a str>>();
        output_is::<'a, RangeInclusive<usize>, RangeInclusive<usize>>();
        output_is::<'a, RangeTo<&'static str>, RangeTo<&'a str>>();
        output_is::<'a, Bound<&'static str>, Bound<&'a str>>();
        output_is::<'a, RangeFull, RangeFull>();
        output_is::<'a, Duration, Duration>();
        output_is::<'a, NonZeroU16, NonZeroU16>();
        output_is::<'a, Ordering, Ordering>();
        output_is::<'a, Box<dyn Any + Send>, Box<dyn Any + Send>>();
        output_is::<'a, Box<dyn Error + Send + Sync>, Box<dyn Error + Send + Sync + 'a>>();
        // Cells are invariant: a cell is its own output, its contents keep their `'static`.
        output_is::<'a, Cell<&'static str>, Cell<&'static str>>();
        output_is::<'a, Rc<RefCell<Vec<String>>>, Rc<RefCell<Vec<String>>>>();
        output_is::<
            'a,
            (u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, &'static str),
            (u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, &'a str),
        >();
    }
    let local = String::from("local");
    at(&local);
}

/// Stores `value`, which borrows for `'t`, as `T` and checks that every method sees the same
/// value at the same place; returns the value taken out again.
fn round_trip<'t, T>(value: <T as Plomeable<'t>>::Output) -> <T as Plomeable<'t>>::Output
where
    T: for<'a> Plomeable<'a>,
    for<'a> <T as Plomeable<'a>>::Output: Debug,
{
    let expected = format!("{value:?}");
    // SAFETY: `stored` is turned back before this function returns, within `'t`.
    let mut stored: T = unsafe { T::make(value) };
    let address = &stored as *const T as usize;

    let viewed = stored.transform();
    assert_eq!(viewed as *const _ as usize, address);
    assert_eq!(format!("{viewed:?}"), expected);

    let seen = Rc::new(RefCell::new(None));
    let sink = Rc::clone(&seen);
    stored.transform_mut(move |value| {
        *sink.borrow_mut() = Some((value as *const _ as usize, format!("{value:?}")));
    });
    assert_eq!(seen.take(), Some((address, expected.clone())));

    let back = stored.transform_owned();
    assert_eq!(format!("{back:?}"), expected);
    back
}

#[test]
fn every_implementation_round_trips_a_borrowed_value() {
    let buffer = String::from("one two three");
    let text = buffer.as_str();
    let word = &text[4..7];

    assert_eq!(round_trip::<u64>(7), 7);
    assert_eq!(round_trip::<char>('x'), 'x');
    assert_eq!(round_trip::<String>(buffer.clone()), buffer);
    assert_eq!(round_trip::<Box<str>>(text.into()), text.into());
    assert_eq!(round_trip::<&'static str>(word), "two");
    assert_eq!(round_trip::<&'static [u8]>(word.as_bytes()), b"two");
    assert_eq!(round_trip::<Cow<'static, str>>(Cow::Borrowed(word)), "two");
    assert_eq!(
        round_trip::<Cow<'static, str>>(Cow::Owned(word.to_uppercase())),
        "TWO"
    );
    assert_eq!(round_trip::<Option<&'static str>>(Some(word)), Some("two"));
    assert_eq!(round_trip::<Option<&'static str>>(None), None);
    assert_eq!(round_trip::<Result<&'static str, u8>>(Ok(word)), Ok("two"));
    assert_eq!(
        round_trip::<Result<u8, &'static str>>(Err(word)),
        Err("two")
    );
    assert_eq!(
        round_trip::<Vec<&'static str>>(text.split(' ').collect()),
        ["one", "two", "three"]
    );
    assert_eq!(
        round_trip::<Box<&'static str>>(Box::new(word)),
        Box::new("two")
    );
    let words: Box<[&str]> = text.split(' ').collect();
    assert_eq!(
        &*round_trip::<Box<[&'static str]>>(words),
        ["one", "two", "three"]
    );
    assert_eq!(round_trip::<[&'static str; 2]>([word, text]), ["two", text]);
    assert_eq!(
        round_trip::<PhantomData<&'static str>>(PhantomData),
        PhantomData
    );
    assert_eq!(round_trip::<(u8, &'static str)>((1, word)), (1, "two"));
    let twelve = (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, word, [text]);
    assert_eq!(
        round_trip::<(
            u8,
            u8,
            u8,
            u8,
            u8,
            u8,
            u8,
            u8,
            u8,
            u8,
            &'static str,
            [&'static str; 1]
        )>(twelve),
        twelve
    );
    assert_eq!(
        round_trip::<(Vec<Option<&'static str>>, [Cow<'static, str>; 1])>((
            vec![Some(word), None],
            [Cow::Borrowed(text)]
        )),
        (vec![Some("two"), None], [Cow::Borrowed(text)])
    );

    let words = || text.split(' ');
    assert_eq!(
        round_trip::<VecDeque<&'static str>>(words().collect()),
        ["one", "two", "three"]
    );
    let heap = round_trip::<BinaryHeap<&'static str>>(words().collect());
    assert_eq!(heap.into_sorted_vec(), ["one", "three", "two"]);
    let sorted = round_trip::<BTreeSet<&'static str>>(words().collect());
    assert_eq!(sorted.first(), Some(&"one"));
    let lengths =
        round_trip::<BTreeMap<&'static str, usize>>(words().map(|w| (w, w.len())).collect());
    assert_eq!(lengths[word], 3);
    let hashed = round_trip::<HashMap<&'static str, Vec<&'static str>>>(
        words().map(|w| (w, vec![&w[..1]])).collect(),
    );
    assert_eq!(hashed["three"], ["t"]);
    assert!(round_trip::<HashSet<&'static str>>(words().collect()).contains("two"));
    assert_eq!(*round_trip::<Rc<&'static str>>(Rc::new(word)), "two");
    assert_eq!(
        *round_trip::<Arc<[&'static str]>>(words().collect()),
        ["one", "two", "three"]
    );
    assert_eq!(
        round_trip::<Reverse<&'static str>>(Reverse(word)),
        Reverse("two")
    );
    assert_eq!(round_trip::<Range<&'static str>>(word..text), word..text);
    assert_eq!(
        round_trip::<Bound<&'static str>>(Bound::Excluded(word)),
        Bound::Excluded("two")
    );
    assert_eq!(
        round_trip::<Duration>(Duration::from_millis(5)),
        Duration::from_millis(5)
    );
    assert_eq!(round_trip::<Cell<u8>>(Cell::new(4)).get(), 4);
    let error: Box<dyn Error + Send + Sync> = format!("bad {word}").into();
    let error = round_trip::<Box<dyn Error + Send + Sync>>(error);
    assert_eq!(error.to_string(), "bad two");
}

#[test]
fn closures_edit_the_stored_value_through_its_output_type() {
    let buffer = String::from("red green blue");
    let text = buffer.as_str();

    let mut words: Vec<&'static str> = unsafe { Vec::make(text.split(' ').collect()) };
    words.transform_mut(|words| {
        words.retain(|word| word.len() > 3);
        words.push("static");
    });
    assert_eq!(words.transform(), &["green", "blue", "static"]);

    let mut cow: Cow<'static, str> = unsafe { Cow::make(Cow::Borrowed(&text[..3])) };
    cow.transform_mut(|cow| cow.to_mut().push('!'));
    assert_eq!(cow.transform(), "red!");

    let mut pair: (&'static str, Option<&'static str>) =
        unsafe { <(_, _)>::make((&text[..3], None)) };
    pair.transform_mut(|(first, second)| *second = Some(std::mem::replace(first, "none")));
    assert_eq!(pair.transform(), &("none", Some("red")));

    let mut boxed: Box<[&'static str; 2]> =
        unsafe { Box::make(Box::new([&text[4..9], &text[10..]])) };
    boxed.transform_mut(|boxed| boxed.swap(0, 1));
    assert_eq!(**boxed.transform(), ["blue", "green"]);

    // A type that is its own output is lent as it is, and converts back by move.
    let mut line = String::from("log");
    line.transform_mut(|line| line.push_str(": ok"));
    assert_eq!(line.transform(), "log: ok");
    let mut counter = Cell::new(1_u8);
    counter.transform_mut(|counter| counter.set(counter.get() + 1));
    assert_eq!(unsafe { Cell::make(counter.transform_owned()) }.get(), 2);
}

/// Counts its live instances, to catch a conversion that drops a value twice or never.
#[derive(Debug)]
struct Counted {
    _live: Rc<()>,
}

unsafe impl<'a> Plomeable<'a> for Counted {
    type Output = Self;
    fn transform(&self) -> &Self::Output {
        self
    }
    fn transform_owned(self) -> Self::Output {
        self
    }
    unsafe fn make(from: Self::Output) -> Self {
        from
    }
    fn transform_mut<F>(&'a mut self, f: F)
    where
        F: 'static + for<'b> FnOnce(&'b mut Self::Output),
    {
        f(self)
    }
}

#[test]
fn conversions_by_value_move_the_elements_without_dropping_them() {
    let live = Rc::new(());
    let counted = || Counted {
        _live: Rc::clone(&live),
    };
    {
        let vec = round_trip::<Vec<Counted>>(vec![counted(), counted()]);
        let array = round_trip::<[Counted; 2]>([counted(), counted()]);
        let boxed = round_trip::<Box<[Counted]>>(vec![counted()].into_boxed_slice());
        let tuple =
            round_trip::<(Counted, Option<Box<Counted>>)>((counted(), Some(Box::new(counted()))));
        assert_eq!(Rc::strong_count(&live), 1 + 7);
        drop((vec, array, boxed, tuple));
    }
    assert_eq!(Rc::strong_count(&live), 1);
}
