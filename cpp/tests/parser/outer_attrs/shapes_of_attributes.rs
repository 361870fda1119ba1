#![allow(x)]
